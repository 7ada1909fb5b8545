/*
 * Builds a program folder and a local HTTP server under one temporary folder, so that an update
 * check works on real files. The constructor starts from the system's update services and replaces
 * the certificate hash, the connection check and the base address. Publish writes below the site
 * folder, which outlives a change of server, but PublishNewer writes the current server's address
 * into its files and so belongs after NewServer.
 */
#include "support/UpdateServerTest.h"

#include "update/UpdateBusy.h"

#if !defined(_WIN32)
#include <sys/stat.h>
#endif

namespace norvane::test {
namespace {

namespace fs = std::filesystem;

// Removes all trailing line ends, so "ab\r\n" gives "ab"; the hash read from the fixture must not
// carry one.
std::string Trimmed(std::string text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) {
        text.pop_back();
    }
    return text;
}

} // namespace

UpdateServerTest::UpdateServerTest() : m_program(m_root / "program"), m_exe(m_program / "norvane-run.exe") {
#if !defined(_WIN32)
    // The updater is started only from folders that nobody else can write.
    m_umask = ::umask(022);
#endif
    fs::create_directory(m_program);
    fs::copy_file(Fixture("pe/version-1.0.0.31.exe"), m_exe);
    m_services = SystemUpdateServices();
    m_services.maker.updaterCertSha256 = Trimmed(ReadFileBytes(Fixture("authenticode/test-signer.sha256")));
    // Counts before comparing: with m_offlineAt at 2 only the second check reports no connection,
    // and 0 never matches.
    m_services.isConnected = [this] {
        ++m_connectivityChecks;
        return m_connectivityChecks != m_offlineAt;
    };
    NewServer();
}

UpdateServerTest::~UpdateServerTest() {
    EXPECT_FALSE(UpdateBusy);
#if !defined(_WIN32)
    ::umask(m_umask);
#endif
}

// Only the executable moves; a "Data" folder stays behind. The rename needs the old m_exe, so the
// members change last.
void UpdateServerTest::MoveProgram(const fs::path& folder, const fs::path& exeName) {
    fs::create_directories(folder);
    fs::rename(m_exe, folder / exeName);
    m_program = folder;
    m_exe = folder / exeName;
}

// The base address is set again because the new server's address may differ from the old one's.
void UpdateServerTest::NewServer() {
    m_server = std::make_unique<LocalHttpServer>();
    m_server->ServeFolder(m_root / "site");
    m_services.maker.updateBaseUrl = m_server->Url("/");
}

void UpdateServerTest::Publish(const std::string& path, std::string_view content) const {
    // relative_path() drops the leading slash; joined as it is, an absolute path would replace the
    // root.
    const fs::path file = m_root / "site" / fs::path(path).relative_path();
    fs::create_directories(file.parent_path());
    WriteFileBytes(file, content);
}

// A count of 2 adds "ver01 1.01 (build 1)" and "ver02 1.02 (build 1)" after the two fixed entries.
// The digit is simply appended, so the pattern holds for counts up to 9.
void UpdateServerTest::PublishNewer(int count) const {
    std::string catalogue = "old01 0.90 (build 1)\r\nrun01 1.00 (build 31)\r\n";
    for (int i = 1; i <= count; ++i) {
        const std::string n = std::to_string(i);
        const std::string key = "ver0" + n;
        catalogue += key + " 1.0" + n + " (build 1)\r\n";
        PublishVersion(key, "x\r\nVersion " + n + "\r\n" + n + ". 1. 2026\r\n" +
                                m_server->Url("/count.php?f=http://127.0.0.1/dl/setup") + n +
                                ".exe\r\nhttp://127.0.0.1:1/setup.exe\r\nNote " + n + "\r\n\r\n");
    }
    PublishCatalogue(catalogue);
}

std::set<std::string> UpdateServerTest::FilesLeft() const {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(m_program)) {
        names.insert(entry.path().filename().string());
    }
    names.erase(m_exe.filename().string());
    names.erase("Data");
    return names;
}

std::set<std::string> Tree(const fs::path& root, const std::set<std::string>& skip) {
    std::set<std::string> paths;
    for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
        // "/" between the parts on every system, as the tests write them.
        const std::u8string generic = fs::relative(it->path(), root).generic_u8string();
        const std::string relative(generic.begin(), generic.end());
        // Applies at the top level only; a deeper folder of the same name is listed. Without
        // stopping the recursion, the skipped folder's contents would still appear.
        if (it.depth() == 0 && skip.contains(relative)) {
            it.disable_recursion_pending();
            continue;
        }
        paths.insert(relative);
    }
    return paths;
}

} // namespace norvane::test

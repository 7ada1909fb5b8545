/*
 * Runs the update check against local servers that misbehave, and proves that each bad answer ends
 * in an expected message box with nothing left on disk or started. SetUp swaps the process-wide
 * hooks (message boxes, opening files, ending the program, connectivity, maker settings) for
 * recorders held in the fixture, and TearDown puts neutral ones back. A table of cases then drives
 * one loop: start a server, clear the leftovers, let the case set its routes, run the check,
 * compare what was recorded. The loop reuses one fixture for the whole table, so its resets have
 * to come before each check.
 */
#include "update/ui/CheckForUpdates.h"

#include "common/Cp1250Literal.h"
#include "common/MakerSettings.h"
#include "common/ui/MessageBox.h"
#include "platform/Connectivity.h"
#include "platform/HttpTransfer.h"
#include "platform/ui/ProgramEnd.h"
#include "platform/ui/ShellOpen.h"
#include "support/LocalHttpServer.h"
#include "support/TempDir.h"
#include "update/UpdateBusy.h"
#include "update/ui/UpdaterNotVerified.h"

#include <QObject>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

using namespace norvane;
namespace fs = std::filesystem;

namespace {

// Takes every CR and LF off the end, so "ab\r\n" gives "ab" and text of line ends alone gives an
// empty string. The certificate fingerprint read from a file needs this, since a trailing line end
// would become part of the setting.
std::string Trimmed(std::string text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) {
        text.pop_back();
    }
    return text;
}

std::string FetchFailed(std::string_view file) {
    return std::string("Nepodarilo sa stiahnuť informácie z internetu (\""_cp) + std::string(file) +
           std::string("\"). Operáciu prosím opakujte neskôr."_cp);
}

// The expected text goes through ErrorReportText as well, so a case names only the code and the
// file, not the layout of the report.
std::string Malformed(std::string_view code, std::string_view file) {
    return ErrorReportText(code, std::string("Chyba po načítaní súboru \""_cp) + std::string(file) +
                                     std::string("\". Prosím operáciu opakujte."_cp));
}

const std::string
    kManualInstallQuestion("Prajete si stiahnuť inštalačný súbor, z ktorého program nainštalujete manuálne neskôr?"_cp);

// Every path under `root`, except in the folders named in `skip`.
std::set<std::string> Tree(const fs::path& root, const std::set<std::string>& skip) {
    // Folders are listed as well as files, so a comparison of two trees also notices an empty
    // folder that was left behind.
    std::set<std::string> paths;
    for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
        const std::string relative = fs::relative(it->path(), root).string();
        // Only names directly under the root are skipped; a folder of the same name deeper down is
        // still listed.
        if (it.depth() == 0 && skip.contains(relative)) {
            // Without this, `continue` would leave out the folder itself but the next increment
            // would still go into it and list its content.
            it.disable_recursion_pending();
            continue;
        }
        paths.insert(relative);
    }
    return paths;
}

// One row of the table. `serve` sets up the server, `answers` are handed out one per yes/no
// question, and the two flags choose which checks follow. In a hand-over case `lastBox` is not
// called.
struct HostileCase {
    const char* name;
    std::function<void()> serve;
    std::deque<int> answers; // to the offer, then to the manual-install question
    // A function, so that the text is built when it is compared and not when the table is made.
    std::function<std::string()> lastBox;
    bool handedOver = false;    // the updater started and the program asked to end
    bool eventsRunning = false; // the window's events were handled during the check
};

class HostileUpdateServerTest : public testing::Test {
protected:
    void SetUp() override {
        // Silent servers cost a second, not the 20 s and 30 s the program waits for.
        SetDefaultTransferTimeouts({std::chrono::seconds(1), std::chrono::seconds(1)});
        // The updater is started only from folders that nobody else can write.
        m_umask = ::umask(022);
        // The program folder is created after the umask is set, so group and others get no write
        // permission on it.
        fs::create_directory(m_root / "program");
        fs::copy_file(test::Fixture("pe/version-1.0.0.31.exe"), Exe());
        // The test signer's fingerprint takes the place of the maker's, which lets the signed
        // fixture pass while the one from the other signer fails.
        MakerSettings maker = Maker();
        maker.updaterCertSha256 = Trimmed(test::ReadFileBytes(test::Fixture("authenticode/test-signer.sha256")));
        SetMaker(maker);
        SetConnectivityAnswer([] { return true; });
        SetMessageBoxHandler([this](const MessageBoxRequest& box) {
            m_boxes.push_back(box.message);
            // The low four bits of the flags hold the kind of buttons. Only a yes/no box uses up
            // an answer; another box gets OK, and a question beyond the scripted answers gets No,
            // so an unexpected one cannot stall the run.
            if ((box.flags & 0x0F) != mb::YesNo || m_answers.empty()) {
                return (box.flags & 0x0F) != mb::YesNo ? mb::IdOk : mb::IdNo;
            }
            const int answer = m_answers.front();
            m_answers.pop_front();
            return answer;
        });
        SetShellOpenHandler([this](const std::string& target, QWidget*) { m_opened.push_back(target); });
        SetShellOpenFileHandler([this](const fs::path& file, QWidget*) { m_opened.push_back(file.native()); });
        // Counted, not carried out: a real end of the program would take the test process with it.
        SetProgramEndHandler([this] { ++m_endRequests; });
    }

    // The handlers capture `this`, so they must be replaced before the fixture is destroyed. The
    // busy flag is cleared too, so that a failed check here does not affect later tests.
    void TearDown() override {
        UpdateBusy = false;
        SetConnectivityAnswer([] { return false; });
        SetMessageBoxHandler({});
        SetShellOpenHandler({});
        SetShellOpenFileHandler({});
        SetProgramEndHandler({});
        SetMaker(m_previousMaker);
        SetDefaultTransferTimeouts({});
        ::umask(m_umask);
    }

    [[nodiscard]] fs::path Program() const { return m_root / "program"; }
    [[nodiscard]] fs::path Exe() const { return Program() / "norvane-run.exe"; }
    [[nodiscard]] fs::path Updater() const { return Program() / "Data" / "VelnorUPD.exe"; }
    [[nodiscard]] std::string Fixture(std::string_view name) const { return test::ReadFileBytes(test::Fixture(name)); }

    void Publish(const std::string& path, std::string_view content) {
        // `relative_path` drops the leading slash. Joining an absolute path would discard the left
        // side, and the file would be written to /download instead of <root>/site/download.
        const fs::path file = m_root / "site" / fs::path(path).relative_path();
        fs::create_directories(file.parent_path());
        test::WriteFileBytes(file, content);
    }
    void PublishCatalogue(std::string_view content) { Publish(kCatalogue, content); }
    // The running version, one newer version with its version file and the updater catalogue.
    void PublishNewer(std::string_view installer = "https://127.0.0.1:1/setup.exe") {
        PublishCatalogue("run01 1.00 (build 31)\r\nver01 1.01 (build 1)\r\n");
        // The installer address is the fifth line of the version file, so the four lines before it
        // must stay even though their text does not matter here.
        Publish("/download/norvane/ver01.inst",
                "x\r\nVersion 1\r\n1. 1. 2026\r\nn\r\n" + std::string(installer) + "\r\n");
        // The second line is the suffix that also appears in the file name in `kUpdater`; the two
        // must be changed together.
        Publish("/download/velnorupd/index.inst", "2.00 (build 5)\r\n_2_0\r\n");
    }

    static constexpr const char* kCatalogue = "/download/norvane/index.inst";
    static constexpr const char* kUpdater = "/download/velnorupd/VelnorUPD_2_0.exe";

    // Read while the fixture is constructed, before SetUp changes the settings, so TearDown can
    // restore the real ones.
    const MakerSettings m_previousMaker = Maker();
    mode_t m_umask = 0;
    // Declared before the servers, so it is destroyed after them and the served folder outlives
    // the server that reads it.
    test::TempDir m_root;
    std::unique_ptr<test::LocalHttpServer> m_server;
    // Unlike `m_server`, this one is kept for the whole table, so a route set by one case is still
    // there in the next. Both cases that use /u.exe therefore set its reply anew.
    test::LocalHttpServer m_otherHost;
    QWidget m_owner;
    std::deque<int> m_answers;
    std::vector<std::string> m_boxes;
    std::vector<std::string> m_opened;
    int m_endRequests = 0;
};

// Runs every case through the same loop and judges it by the boxes, the opened targets, the end
// requests and the files on disk.
TEST_F(HostileUpdateServerTest, EachAttackEndsTheCheckCleanlyWithinTheTimeouts) {
    const std::string otherHost = "http://localhost:" + std::to_string(m_otherHost.Port());
    const auto updaterNotVerified = [] { return UpdaterNotVerifiedText(); };
    // Only the key in the newer version's line is bad. The updater catalogue beside it is valid,
    // so the report about index.inst can come only from that key.
    const auto badKey = [this](const char* line) {
        return [this, line] {
            PublishCatalogue(std::string("run01 1.00 (build 31)\r\n") + line + "\r\n");
            Publish("/download/velnorupd/index.inst", "2.00 (build 5)\r\n_2_0\r\n");
        };
    };
    const auto installer = [this](const char* address) { return [this, address] { PublishNewer(address); }; };
    // A complete, valid offer with one updater file swapped in, so that the verdict depends on
    // that file's signature alone.
    const auto updater = [this](const char* fixture) {
        return [this, fixture] {
            PublishNewer();
            Publish(kUpdater, Fixture(fixture));
        };
    };
    // Catalogue and version file cases need no answers, because the check ends before it asks
    // anything. The installer cases decline the offer and then accept the manual download, and
    // still nothing may be opened. The updater cases accept the offer.
    const HostileCase cases[] = {
        {"file key with ..", badKey("../x1 1.01 (build 1)"), {}, [] { return Malformed("#00001", "index.inst"); }},
        {"file key with /", badKey("/etc/ 1.01 (build 1)"), {}, [] { return Malformed("#00001", "index.inst"); }},
        {"file key with \\", badKey("..\\x1 1.01 (build 1)"), {}, [] { return Malformed("#00001", "index.inst"); }},
        {"5 GB catalogue, length announced",
         [this] { m_server->ServeHuge(kCatalogue, 5ULL << 30, true); },
         {},
         [] { return FetchFailed("index.inst"); }},
        {"5 GB catalogue, chunked",
         [this] { m_server->ServeHuge(kCatalogue, 5ULL << 30, false); },
         {},
         [] { return FetchFailed("index.inst"); }},
        {"catalogue never answered",
         [this] { m_server->Hang(kCatalogue); },
         {},
         [] { return FetchFailed("index.inst"); }},
        {"catalogue at 1 byte a second",
         [this] {
             // A valid up-to-date catalogue, were it ever to arrive whole.
             m_server->ServeBody(
                 kCatalogue, {.body = "run01 1.00 (build 31)\r\n", .chunkSize = 1, .delay = std::chrono::seconds(1)});
         },
         {},
         [] { return FetchFailed("index.inst"); }},
        {"version file of one line",
         [this] {
             // The full set is published first and then this one file is overwritten, so
             // everything but the version file stays valid.
             PublishNewer();
             Publish("/download/norvane/ver01.inst", "Version 1\r\n");
         },
         {},
         [] { return Malformed("#00004", "ver01.inst"); }},
        {"installer file:///etc/passwd",
         installer("file:///etc/passwd"),
         {mb::IdNo, mb::IdYes},
         [] { return kManualInstallQuestion; }},
        {"installer a local program",
         installer("/usr/bin/xterm"),
         {mb::IdNo, mb::IdYes},
         [] { return kManualInstallQuestion; }},
        {"installer a local program, Windows form",
         installer("C:\\Windows\\System32\\cmd.exe"),
         {mb::IdNo, mb::IdYes},
         [] { return kManualInstallQuestion; }},
        {"updater unsigned", updater("authenticode/unsigned.exe"), {mb::IdYes}, updaterNotVerified},
        {"updater tampered", updater("authenticode/tampered.exe"), {mb::IdYes}, updaterNotVerified},
        {"updater signed by another certificate",
         updater("authenticode/other-signer.exe"),
         {mb::IdYes},
         updaterNotVerified},
        {"updater genuine, but at 640 bytes a second",
         [this] {
             PublishNewer();
             // 64 bytes every 100 ms make 640 bytes a second. The server is never silent for a
             // whole second, so a limit on silence alone would not end this download.
             m_server->ServeBody(kUpdater, {.body = Fixture("authenticode/signed.exe"),
                                            .chunkSize = 64,
                                            .delay = std::chrono::milliseconds(100)});
         },
         {mb::IdYes},
         updaterNotVerified,
         false,
         true},
        {"updater of 5 GB, length announced",
         [this] {
             PublishNewer();
             // 5 << 30 is 5,368,709,120 bytes, more than 32 bits can count. The length is
             // announced here, so the download can be refused before its body arrives.
             m_server->ServeHuge(kUpdater, 5ULL << 30, true);
         },
         {mb::IdYes},
         updaterNotVerified},
        {"updater of 5 GB, chunked",
         [this] {
             PublishNewer();
             // No length is announced, so the size can be known only by counting what arrives.
             m_server->ServeHuge(kUpdater, 5ULL << 30, false);
         },
         {mb::IdYes},
         updaterNotVerified},
        {"updater never answered",
         [this] {
             PublishNewer();
             m_server->Hang(kUpdater);
         },
         {mb::IdYes},
         updaterNotVerified,
         false,
         true},
        {"catalogue redirected to another host",
         [this, otherHost] {
             // A redirect to another http host is followed. The list there holds only the running
             // version, so the check must end by saying that the program is up to date.
             m_server->Redirect(kCatalogue, otherHost + "/index.inst");
             m_otherHost.Reply("/index.inst", 200, "run01 1.00 (build 31)\r\n");
         },
         {},
         [] {
             return std::string(
                 "Žiadne nové verzie programu \"Norvane\" nie su k dispozícii. Vaša verzia je aktuálna."_cp);
         }},
        {"unsigned updater redirected to another host",
         [this, otherHost] {
             PublishNewer();
             m_server->Redirect(kUpdater, otherHost + "/u.exe");
             // Together with the next case this shows that the signature decides, not the host:
             // the same route and redirect are refused with an unsigned file and accepted with a
             // signed one.
             m_otherHost.Reply("/u.exe", 200, Fixture("authenticode/unsigned.exe"));
         },
         {mb::IdYes},
         updaterNotVerified},
        {"signed updater redirected to another host",
         [this, otherHost] {
             PublishNewer();
             m_server->Redirect(kUpdater, otherHost + "/u.exe");
             m_otherHost.Reply("/u.exe", 200, Fixture("authenticode/signed.exe"));
         },
         {mb::IdYes},
         [] { return std::string(); },
         true},
        {"catalogue redirected to file:",
         [this] { m_server->Redirect(kCatalogue, "file:///etc/passwd"); },
         {},
         [] { return FetchFailed("index.inst"); }},
        {"catalogue redirected to ftp:",
         [this] { m_server->Redirect(kCatalogue, "ftp://127.0.0.1/index.inst"); },
         {},
         [] { return FetchFailed("index.inst"); }},
        {"updater redirected to file:",
         [this] {
             PublishNewer();
             m_server->Redirect(kUpdater, "file:///bin/sh");
         },
         {mb::IdYes},
         updaterNotVerified},
    };

    std::uintmax_t largestFile = 0; // in "Data", seen while the check ran
    QTimer timer;
    // Ticks arrive only while the check lets events run, so a check that blocks leaves the size at
    // 0.
    QObject::connect(&timer, &QTimer::timeout, [&] {
        std::error_code error;
        // If "Data" does not exist yet, the constructor sets `error` and the loop body is not
        // entered.
        for (fs::directory_iterator it(Program() / "Data", error); !error && it != fs::directory_iterator();
             it.increment(error)) {
            const std::uintmax_t size = it->file_size(error);
            // A file may vanish between being listed and being measured. On failure `file_size`
            // returns the largest possible value, which must not reach `std::max`.
            largestFile = error ? largestFile : std::max(largestFile, size);
            error.clear();
        }
    });
    timer.start(50);
    for (const HostileCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A server of its own: the routes of one case must not answer the next.
        m_server = std::make_unique<test::LocalHttpServer>();
        m_server->ServeFolder(m_root / "site");
        MakerSettings maker = Maker();
        // Each server has its own address, so the base URL has to follow it. The other settings,
        // the fingerprint among them, are kept.
        maker.updateBaseUrl = m_server->Url("/");
        SetMaker(maker);
        fs::remove_all(m_root / "site");
        fs::remove_all(Program() / "Data");
        // A hand-over leaves these two beside the executable; the next case expects to find the
        // executable alone.
        for (const char* left : {"inst.inst", "updating.temp"}) {
            fs::remove(Program() / left);
        }
        c.serve();
        m_boxes.clear();
        m_opened.clear();
        m_endRequests = 0;
        m_answers = c.answers;
        largestFile = 0;
        // Taken after `serve`, so that only what the check itself adds outside the two skipped
        // folders shows up as a difference.
        const std::set<std::string> outside = Tree(m_root.Path(), {"program", "site"});
        // Handled only if the check lets the window's events run; dropped with `poster` otherwise.
        bool eventHandled = false;
        // Declared after `eventHandled` and so destroyed first, taking an undelivered call with it
        // before the referenced flag is gone.
        QObject poster;
        QMetaObject::invokeMethod(
            &poster, [&eventHandled] { eventHandled = true; }, Qt::QueuedConnection);

        CheckForUpdates(true, Exe(), "Norvane.exe", "norvane", "Norvane", &m_owner);

        EXPECT_FALSE(UpdateBusy);
        EXPECT_EQ(Tree(m_root.Path(), {"program", "site"}), outside);
        if (c.handedOver) {
            EXPECT_EQ(m_opened, std::vector<std::string>{Updater().string()});
            EXPECT_EQ(m_endRequests, 1);
            EXPECT_EQ(Tree(Program(), {}), (std::set<std::string>{"Data", "Data/VelnorUPD.exe", "inst.inst",
                                                                  "norvane-run.exe", "updating.temp"}));
        } else {
            // `back()` on an empty vector is undefined, so this must stop the test, and with it
            // the remaining cases.
            ASSERT_FALSE(m_boxes.empty());
            EXPECT_EQ(m_boxes.back(), c.lastBox());
            EXPECT_TRUE(m_opened.empty());
            EXPECT_EQ(m_endRequests, 0);
            // No temporary or partial file, and no updater that failed its check.
            std::set<std::string> left = Tree(Program(), {});
            // The folder itself may remain or not, but a file inside it would still be listed as
            // "Data/..." and fail the comparison.
            left.erase("Data");
            EXPECT_EQ(left, std::set<std::string>{"norvane-run.exe"});
        }
        // No server can make the updater download fill the disk.
        EXPECT_LE(largestFile, 256U << 20);
        // Checked in one direction only: a case without the flag makes no claim about events.
        if (c.eventsRunning) {
            EXPECT_TRUE(eventHandled);
        }
    }
}

} // namespace

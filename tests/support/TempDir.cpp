/*
 * Supplies tests with a throwaway folder, whole-file reading and writing, and fixture paths. A
 * TempDir creates its folder on construction and removes the tree on destruction, so it must
 * outlive the use of its path. The file helpers are free functions that take any path.
 */
#include "support/TempDir.h"

#include "platform/NativeText.h"
#include "platform/WholeFile.h"

#include <cstdlib>
#include <fstream>
#include <random>
#include <stdexcept>

namespace norvane::test {

#if defined(_WIN32)
TempDir::TempDir() {
    std::random_device random;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const auto candidate =
            std::filesystem::temp_directory_path() / ("norvane-test-" + std::to_string(random() % 100'000'000));
        std::error_code ec;
        // Returns false without an error when the folder already exists, so an existing one is not
        // adopted and the next attempt draws another name.
        if (std::filesystem::create_directory(candidate, ec)) {
            m_path = candidate;
            return;
        }
    }
    throw std::runtime_error("TempDir: no fresh folder");
}
#else
TempDir::TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "norvane-test-XXXXXX").string();
    // Replaces the X's inside pattern itself, which afterwards holds the path of the created
    // folder.
    if (mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("mkdtemp failed");
    }
    m_path = pattern;
}
#endif

TempDir::~TempDir() {
    // Error codes are used instead of exceptions, since a throw leaving a destructor ends the
    // program.
    std::error_code ec;
    // Tests may leave read-only folders behind; make them writable so that they can be removed.
    for (auto it = std::filesystem::recursive_directory_iterator(m_path, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        // Done before increment steps into the entry, so that a folder lacking read permission can
        // be entered.
        std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all, std::filesystem::perm_options::add,
                                     ec);
    }
    // The walk visits only what lies below m_path, so the folder itself is handled here.
    std::filesystem::permissions(m_path, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(m_path, ec);
}

std::string ReadFileBytes(const std::filesystem::path& path) {
    return ReadWholeFile(path).bytes;
}

void WriteFileBytes(const std::filesystem::path& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::vector<std::string> FolderNames(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.push_back(PathUtf8(entry.path().filename()));
    }
    return names;
}

std::string PatternBytes(std::size_t size) {
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i) {
        // 13 and 251 share no factor, so the pattern repeats only after 251 bytes: 0, 13, 26, up
        // to 247 at index 19, then 9.
        bytes[i] = static_cast<char>((i * 13) % 251);
    }
    return bytes;
}

std::filesystem::path Fixture(std::string_view relative) {
    return std::filesystem::path(NORVANE_FIXTURES_DIR) / relative;
}

} // namespace norvane::test

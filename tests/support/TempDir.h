#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace norvane::test {

// A fresh folder under the system's temporary folder, removed with everything in it.
class TempDir final {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    [[nodiscard]] const std::filesystem::path& Path() const { return m_path; }
    [[nodiscard]] std::filesystem::path operator/(std::string_view name) const { return m_path / name; }

private:
    std::filesystem::path m_path;
};

[[nodiscard]] std::string ReadFileBytes(const std::filesystem::path& path);
void WriteFileBytes(const std::filesystem::path& path, std::string_view bytes);

// Names of the entries of a folder, in no particular order.
[[nodiscard]] std::vector<std::string> FolderNames(const std::filesystem::path& folder);

// `size` bytes of a repeating pattern that no off-by-one copy matches.
[[nodiscard]] std::string PatternBytes(std::size_t size);

// Path of a file under tests/fixtures.
[[nodiscard]] std::filesystem::path Fixture(std::string_view relative);

} // namespace norvane::test

#pragma once

#include "support/TempDir.h"

#include <filesystem>
#include <string_view>

namespace norvane::test {

// A program folder of its own for one test: the executable "Norvane" (a copy of a fixture, so
// that its version is known) and, on request, "Data" files written beforehand.
class ProgramFolder final {
public:
    explicit ProgramFolder(std::string_view exeFixture = "pe/version-1.0.0.31.exe");

    [[nodiscard]] const std::filesystem::path& Folder() const { return m_dir.Path(); }
    [[nodiscard]] std::filesystem::path Exe() const { return m_dir / "Norvane"; }
    [[nodiscard]] std::filesystem::path Data(std::string_view name) const { return m_dir.Path() / "Data" / name; }

    void WriteData(std::string_view name, std::string_view bytes) const;
    [[nodiscard]] std::string ReadData(std::string_view name) const;

private:
    TempDir m_dir;
};

} // namespace norvane::test

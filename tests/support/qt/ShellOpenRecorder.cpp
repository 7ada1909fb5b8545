/*
 * Installs one handler for addresses and one for files, both appending to the same list, so the
 * order across the two kinds is kept.
 */
#include "support/qt/ShellOpenRecorder.h"

#include "qt/ShellOpen.h"
#include "qt/ShellOpenFile.h"

namespace norvane::test {

ShellOpenRecorder::ShellOpenRecorder() {
    SetShellOpenHandler([this](const std::string& target, QWidget*) { m_opened.push_back(target); });
    SetShellOpenFileHandler([this](const std::filesystem::path& file, QWidget*) { m_opened.push_back(file.native()); });
}

ShellOpenRecorder::~ShellOpenRecorder() {
    SetShellOpenHandler(nullptr);
    SetShellOpenFileHandler(nullptr);
}

} // namespace norvane::test

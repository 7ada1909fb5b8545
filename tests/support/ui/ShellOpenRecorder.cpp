/*
 * Installs one handler for addresses and one for files, both appending to the same list so that
 * their common order is kept, and removes both on destruction.
 */
#include "support/ui/ShellOpenRecorder.h"

#include "common/ui/ShellOpen.h"
#include "platform/ui/ShellOpenFile.h"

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

#pragma once

#include <filesystem>
#include <functional>

class QWidget;

namespace norvane {

// Opens a file with the system's default handler, the path handed on exactly as it is on disk.
// The handler, not the file's mode bits, decides what happens: on Windows the shell's "open" starts
// an executable; on Linux the desktop's handler gets it (for a Windows program, whatever runs those).
void ShellOpenFile(const std::filesystem::path& file, QWidget* owner = nullptr);

// The seam for tests: while set, every ShellOpenFile() goes to the handler instead of the system.
using ShellOpenFileHandler = std::function<void(const std::filesystem::path& file, QWidget* owner)>;
void SetShellOpenFileHandler(ShellOpenFileHandler handler);

} // namespace norvane

#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

class QWidget;

namespace norvane {

// Opens an address or a file named by Windows-1250 text with the system's default handler (the
// shell's "open"), with `owner` as the parent of anything the request shows. Nothing is ever run
// as a program of its own. The result is not examined.
void ShellOpen(std::string_view target, QWidget* owner = nullptr);

// Opens a file with the system's default handler, the path handed on exactly as it is on disk.
// The handler, not the file's mode bits, decides what happens: on Windows the shell's "open" starts
// an executable; on Linux the desktop's handler gets it (for a Windows program, whatever runs those).
void ShellOpenFile(const std::filesystem::path& file, QWidget* owner = nullptr);

// The seams for tests: while set, every ShellOpen() (or ShellOpenFile()) goes to the handler
// instead of the system.
using ShellOpenHandler = std::function<void(const std::string& target, QWidget* owner)>;
void SetShellOpenHandler(ShellOpenHandler handler);
using ShellOpenFileHandler = std::function<void(const std::filesystem::path& file, QWidget* owner)>;
void SetShellOpenFileHandler(ShellOpenFileHandler handler);

} // namespace norvane

#pragma once

#include <windows.h>

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace norvane {

// Opens an address named by Windows-1250 text through the shell's "open", `owner` as the owner of
// what that shows. The result is not examined.
void ShellOpen(std::string_view address, HWND owner);
// Opens a file through the shell's "open", its path exactly as it is on disk.
void ShellOpenFile(const std::filesystem::path& file, HWND owner);

// The seam for tests: while set, every shell "open" goes to the handler instead of the system; an
// address comes as its Windows-1250 text, a file as its path.
struct ShellOpenRequest {
    std::string address;
    std::filesystem::path file;
    HWND owner = nullptr;
};
using ShellOpenHandler = std::function<void(const ShellOpenRequest& request)>;
void SetShellOpenHandler(ShellOpenHandler handler);

} // namespace norvane

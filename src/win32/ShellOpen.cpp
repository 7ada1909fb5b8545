/*
 * Passes addresses and files to the shell's "open", or to a handler while one is set. Both entry
 * points ask the same stored handler first and reach the system only when it is empty.
 */
#include "win32/ShellOpen.h"

#include "win32/WideText.h"

#include <shellapi.h>

#include <utility>

namespace norvane {
namespace {

ShellOpenHandler& Handler() {
    static ShellOpenHandler handler;
    return handler;
}

void Open(const wchar_t* target, HWND owner) {
    (void)ShellExecuteW(owner, L"open", target, nullptr, nullptr, SW_SHOWNORMAL);
}

} // namespace

void ShellOpen(std::string_view address, HWND owner) {
    if (const auto& handler = Handler()) {
        handler({std::string(address), {}, owner});
        return;
    }
    Open(WideFromCp1250(address).c_str(), owner);
}

void ShellOpenFile(const std::filesystem::path& file, HWND owner) {
    if (const auto& handler = Handler()) {
        handler({{}, file, owner});
        return;
    }
    Open(file.c_str(), owner);
}

// Setting an empty handler gives later opens back to the system.
void SetShellOpenHandler(ShellOpenHandler handler) {
    Handler() = std::move(handler);
}

} // namespace norvane

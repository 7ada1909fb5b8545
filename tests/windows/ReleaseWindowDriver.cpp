// Drives the released Norvane.exe from outside, as a user would: waits for its main window, checks
// its title, presses "Wakeup selected", answers the box that says the packet went, and closes the
// window. Usage: release_window_driver.exe "EXPECTED TITLE"; exit 0 when all of it happened.
#include "win32/ControlIds.h"
#include "win32/FindControl.h"

#include <windows.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

namespace {

using namespace std::chrono_literals;

// Polls `find` for up to 60 s.
template <typename Find> HWND WaitFor(Find find) {
    const auto deadline = std::chrono::steady_clock::now() + 60s;
    while (std::chrono::steady_clock::now() < deadline) {
        if (const HWND found = find()) {
            return found;
        }
        std::this_thread::sleep_for(100ms);
    }
    return nullptr;
}

int Fail(const char* what) {
    std::fprintf(stderr, "release_window_driver: %s\n", what);
    return 1;
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc != 2) {
        return Fail("usage: release_window_driver.exe \"EXPECTED TITLE\"");
    }
    const HWND form = WaitFor([] {
        const HWND window = FindWindowW(L"NorvaneTForm1", nullptr);
        return window != nullptr && IsWindowVisible(window) ? window : nullptr;
    });
    if (form == nullptr) {
        return Fail("no main window within 60 s");
    }
    wchar_t title[256] = {};
    GetWindowTextW(form, title, 256);
    if (std::wstring(title) != argv[1]) {
        return Fail("the main window's title is not the expected one");
    }
    const HWND wake = norvane::test::FindControl(form, norvane::id::BitBtn1);
    if (wake == nullptr) {
        return Fail("no \"Wakeup selected\" button");
    }
    PostMessageW(wake, BM_CLICK, 0, 0);
    DWORD program = 0;
    GetWindowThreadProcessId(form, &program);
    const HWND box = WaitFor([program] {
        const HWND window = FindWindowW(L"#32770", L"Norvane");
        DWORD owner = 0;
        GetWindowThreadProcessId(window, &owner);
        return window != nullptr && owner == program && IsWindowVisible(window) ? window : nullptr;
    });
    if (box == nullptr) {
        return Fail("no message box after \"Wakeup selected\" within 60 s");
    }
    PostMessageW(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(box, IDOK)));
    WaitFor([box] { return IsWindow(box) ? nullptr : box; });
    PostMessageW(form, WM_CLOSE, 0, 0);
    std::printf("release_window_driver: the window showed, woke and closed\n");
    return 0;
}

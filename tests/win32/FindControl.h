#pragma once

#include <windows.h>

namespace norvane::test {

// The control with `id` anywhere under `window` (inside group boxes too), or nullptr.
inline HWND FindControl(HWND window, int id) {
    struct Search {
        int id;
        HWND found;
    } search{id, nullptr};
    EnumChildWindows(
        window,
        [](HWND child, LPARAM lParam) -> BOOL {
            auto& wanted = *reinterpret_cast<Search*>(lParam);
            if (GetDlgCtrlID(child) != wanted.id) {
                return TRUE;
            }
            wanted.found = child;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

} // namespace norvane::test

#pragma once

#include <windows.h>

namespace norvane::test {

namespace detail {

struct ControlSearch {
    int id;
    HWND found;
};

// A named CALLBACK, not a lambda: on i686 WNDENUMPROC is __stdcall and a lambda does not convert.
inline BOOL CALLBACK MatchControlId(HWND child, LPARAM lParam) {
    auto& wanted = *reinterpret_cast<ControlSearch*>(lParam);
    if (GetDlgCtrlID(child) != wanted.id) {
        return TRUE;
    }
    wanted.found = child;
    return FALSE;
}

} // namespace detail

// The control with `id` anywhere under `window` (inside group boxes too), or nullptr.
inline HWND FindControl(HWND window, int id) {
    detail::ControlSearch search{id, nullptr};
    EnumChildWindows(window, detail::MatchControlId, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

} // namespace norvane::test

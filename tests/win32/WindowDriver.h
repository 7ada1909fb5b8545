#pragma once

#include "support/MessageBoxScript.h"
#include "win32/MessageBox.h"
#include "win32/ShellOpen.h"

#include <windows.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace norvane::test {

// Drives the program's real Win32 controls the way the system delivers the user's actions: by
// control ID, with BM_CLICK, WM_SETTEXT, clicks of the mouse on the check list, and keys through the
// message loop.

// The control with `id` anywhere under `window`; fails the test when there is none.
[[nodiscard]] HWND ControlOf(HWND window, int id);
[[nodiscard]] std::wstring TextOf(HWND control);
void SetTextOf(HWND control, const std::wstring& text);
void Click(HWND button);
// A key pressed and released on the control that has the focus, through the program's loop.
void PressKey(HWND focus, WPARAM key);
// The user clicks a line of the check list on its text (selects it), or on its tick box (toggles it).
void SelectLine(HWND list, int row);
void ToggleTick(HWND list, int row);
[[nodiscard]] bool IsTicked(HWND list, int row);
[[nodiscard]] int SelectedLine(HWND list);
[[nodiscard]] int LineCount(HWND list);
[[nodiscard]] std::wstring LineText(HWND list, int row);

// Runs `action` from inside the modal loop that the next command opens (a dialog, a box).
void WhenModal(std::function<void()> action);
// Lets the messages waiting now run; WM_QUIT among them is dropped (a window closed by a test).
void Pump();

// Records the shell's "open" requests instead of making them.
class RecordedShell final {
public:
    RecordedShell();
    ~RecordedShell();
    RecordedShell(const RecordedShell&) = delete;
    RecordedShell& operator=(const RecordedShell&) = delete;

    [[nodiscard]] const std::vector<ShellOpenRequest>& Requests() const { return m_requests; }

private:
    std::vector<ShellOpenRequest> m_requests;
};

} // namespace norvane::test

/*
 * Drives real Win32 controls from a test on the window's own thread. Clicks and text are sent and
 * have taken effect on return, whereas PressKey posts, so its caller must run a message loop such
 * as Pump before looking at the result. List rows are clicked at points worked out from their
 * rectangles. WhenModal leaves an action for a timer, which a modal loop dispatches while the
 * test's own call is blocked.
 */
#include "win32/WindowDriver.h"

#include "win32/FindControl.h"

#include <gtest/gtest.h>

#include <commctrl.h>

#include <utility>

namespace norvane::test {
namespace {

std::function<void()>& ModalAction() {
    static std::function<void()> action;
    return action;
}

void CALLBACK RunModalAction(HWND, UINT, UINT_PTR timer, DWORD) {
    // The timer repeats, so it is stopped before the action, which may itself dispatch messages.
    // The slot is emptied first too, so the action can call WhenModal again.
    KillTimer(nullptr, timer);
    const std::function<void()> action = std::exchange(ModalAction(), {});
    if (action) {
        action();
    }
}

} // namespace

HWND ControlOf(HWND window, int id) {
    const HWND found = FindControl(window, id);
    EXPECT_NE(found, nullptr) << "no control " << id;
    return found;
}

std::wstring TextOf(HWND control) {
    // One extra place for the terminating null, cut off again by the count returned: "NAS" needs
    // four characters and ends with three.
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(control)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(control, text.data(), static_cast<int>(text.size()))));
    return text;
}

void SetTextOf(HWND control, const std::wstring& text) {
    SendMessageW(control, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

void Click(HWND button) {
    SendMessageW(button, BM_CLICK, 0, 0);
}

void PressKey(HWND focus, WPARAM key) {
    SetFocus(focus);
    PostMessageW(focus, WM_KEYDOWN, key, 1);
    // Bits 30 and 31 mark the key as previously down and now released; the low 1 is the repeat
    // count.
    PostMessageW(focus, WM_KEYUP, key, static_cast<LPARAM>(0xC0000001U));
}

namespace {

// A click of the left button at `point` of the list, as the system delivers it.
void ClickAt(HWND list, POINT point) {
    const LPARAM where = MAKELPARAM(point.x, point.y);
    SendMessageW(list, WM_LBUTTONDOWN, MK_LBUTTON, where);
    SendMessageW(list, WM_LBUTTONUP, 0, where);
}

RECT LineRect(HWND list, int row) {
    RECT line{};
    EXPECT_NE(SendMessageW(list, LB_GETITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&line)), LB_ERR)
        << "no line " << row;
    return line;
}

} // namespace

void SelectLine(HWND list, int row) {
    // On the text, well past the tick box.
    const RECT line = LineRect(list, row);
    ClickAt(list, {(line.left + line.right) / 2, (line.top + line.bottom) / 2});
}

void ToggleTick(HWND list, int row) {
    // On the tick box at the line's start.
    const RECT line = LineRect(list, row);
    ClickAt(list, {line.left + (line.bottom - line.top) / 2 + 1, (line.top + line.bottom) / 2});
}

bool IsTicked(HWND list, int row) {
    // A missing row gives LB_ERR, which is -1, and so reads as not ticked.
    return SendMessageW(list, LB_GETITEMDATA, static_cast<WPARAM>(row), 0) == 1;
}

int SelectedLine(HWND list) {
    return static_cast<int>(SendMessageW(list, LB_GETCURSEL, 0, 0));
}

int LineCount(HWND list) {
    return static_cast<int>(SendMessageW(list, LB_GETCOUNT, 0, 0));
}

std::wstring LineText(HWND list, int row) {
    const LRESULT length = SendMessageW(list, LB_GETTEXTLEN, static_cast<WPARAM>(row), 0);
    if (length < 0) {
        return {};
    }
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    SendMessageW(list, LB_GETTEXT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<std::size_t>(length));
    return text;
}

void WhenModal(std::function<void()> action) {
    ModalAction() = std::move(action);
    SetTimer(nullptr, 0, 10, RunModalAction);
}

void Pump() {
    MSG message{};
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        // Dropped, so that a quit message left by a closed window does not end the pumping early.
        if (message.message == WM_QUIT) {
            continue;
        }
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

RecordedShell::RecordedShell() {
    // The handler captures this, so it must be removed before the object goes, as the destructor
    // does.
    SetShellOpenHandler([this](const ShellOpenRequest& request) { m_requests.push_back(request); });
}

RecordedShell::~RecordedShell() {
    SetShellOpenHandler({});
}

} // namespace norvane::test

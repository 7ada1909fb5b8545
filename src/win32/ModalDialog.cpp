#include "win32/ModalDialog.h"

#include "ProgramResources.h"
#include "win32/Dpi.h"
#include "win32/MessageLoop.h"
#include "win32/WideText.h"

namespace norvane {

void ModalDialog::CreateDialogWindow(const wchar_t* className, const wchar_t* title, DWORD style, DWORD exStyle,
                                     SIZE design, DesignSize kind, HWND owner) {
    m_owner = owner;
    const HICON icon = LoadIconW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(NORVANE_IDI_PROGRAM));
    CreateForm(className, icon, title, style, exStyle | WS_EX_CONTROLPARENT, design, kind, owner);
    MarkAsDialog(Handle());
}

void ModalDialog::SetCaption(std::string_view caption) {
    SetWindowTextW(Handle(), WideFromCp1250(caption).c_str());
}

void ModalDialog::PlaceBy(const std::function<WindowPoint(WindowSize outer)>& place) {
    // In 96-DPI units, as the main window gives its own rectangle.
    RECT outer{};
    GetWindowRect(Handle(), &outer);
    const auto design = [this](LONG pixels) {
        return MulDiv(static_cast<int>(pixels), static_cast<int>(kDesignDpi), static_cast<int>(Dpi()));
    };
    const WindowPoint at = place({design(outer.right - outer.left), design(outer.bottom - outer.top)});
    SetWindowPos(Handle(), nullptr, Scaled(at.left, Dpi()), Scaled(at.top, Dpi()), 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void ModalDialog::ShowModal() {
    // A call from inside the running loop would otherwise start a second loop for the same window.
    if (m_open) {
        return;
    }
    m_open = true;
    // An owner that was already disabled, say by another modal window, stays disabled afterwards.
    const bool ownerWasEnabled = m_owner != nullptr && IsWindowEnabled(m_owner);
    if (ownerWasEnabled) {
        EnableWindow(m_owner, FALSE);
    }
    ShowWindow(Handle(), SW_SHOWNORMAL);
    SetForegroundWindow(Handle());
    const HWND first = GetNextDlgTabItem(Handle(), nullptr, FALSE);
    if (first != nullptr) {
        SetFocus(first);
    }
    RunNestedLoopUntil([this] { return !m_open; });
    // The loop also ends on WM_QUIT or a failed GetMessageW, with the flag still set; left so, the
    // next ShowModal would return at once.
    m_open = false;
    // The owner takes input again before the dialog goes, so that it, not another program, is active.
    if (ownerWasEnabled) {
        EnableWindow(m_owner, TRUE);
    }
    ShowWindow(Handle(), SW_HIDE);
    if (m_owner != nullptr && IsWindowVisible(m_owner)) {
        SetActiveWindow(m_owner);
    }
}

// Only drops the flag: the loop sees it after the current message, and ShowModal does the hiding.
void ModalDialog::Close() {
    m_open = false;
}

LRESULT ModalDialog::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_CLOSE) {
        Close();
        return 0;
    }
    if (message == DM_GETDEFID) {
        return m_defaultButton != 0 ? MAKELRESULT(m_defaultButton, DC_HASDEFID) : 0;
    }
    return FormWindow::HandleMessage(message, wParam, lParam);
}

} // namespace norvane

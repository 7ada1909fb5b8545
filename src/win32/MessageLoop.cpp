#include "win32/MessageLoop.h"

#include <cwchar>

namespace norvane {
namespace {

constexpr const wchar_t* kDialogProperty = L"NorvaneDialog";

bool IsPushButton(HWND control) {
    wchar_t className[16] = {};
    if (control == nullptr || GetClassNameW(control, className, 16) == 0 || _wcsicmp(className, L"Button") != 0) {
        return false;
    }
    const LONG_PTR type = GetWindowLongPtrW(control, GWL_STYLE) & BS_TYPEMASK;
    return type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON;
}

// The keys of a window's controls as Windows has them in dialogs: Tab and the arrows move the focus,
// Enter presses the focused button, Escape cancels a dialog. True when the message was used up.
bool HandleKeys(MSG& message) {
    if (message.hwnd == nullptr) {
        return false;
    }
    const HWND root = GetAncestor(message.hwnd, GA_ROOT);
    if (root == nullptr) {
        return false;
    }
    if (message.message == WM_KEYDOWN && message.wParam == VK_RETURN) {
        const HWND focus = GetFocus();
        if (IsPushButton(focus) && IsWindowEnabled(focus)) {
            // Held down, the key presses once.
            if ((message.lParam & (1L << 30)) == 0) {
                SendMessageW(focus, BM_CLICK, 0, 0);
            }
            return true;
        }
    }
    if (message.message == WM_KEYDOWN && message.wParam == VK_ESCAPE && GetPropW(root, kDialogProperty) != nullptr) {
        PostMessageW(root, WM_CLOSE, 0, 0);
        return true;
    }
    // Only windows of the program's own classes; the system's boxes run their own loops.
    if (GetWindowLongPtrW(root, GWLP_USERDATA) == 0) {
        return false;
    }
    return IsDialogMessageW(root, &message) != FALSE;
}

struct DefaultButtonRule {
    HWND focus;
    int defaultId;
};

BOOL CALLBACK ApplyDefaultButtonRule(HWND child, LPARAM lParam) {
    const auto& rule = *reinterpret_cast<const DefaultButtonRule*>(lParam);
    if (!IsPushButton(child)) {
        return TRUE;
    }
    const bool focusOnButton = IsPushButton(rule.focus);
    const bool wanted = focusOnButton ? child == rule.focus : GetDlgCtrlID(child) == rule.defaultId;
    const auto style = static_cast<DWORD>(GetWindowLongPtrW(child, GWL_STYLE));
    if (((style & BS_TYPEMASK) == BS_DEFPUSHBUTTON) != wanted) {
        const DWORD type = wanted ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
        SendMessageW(child, BM_SETSTYLE, (style & 0xFFFFU & ~static_cast<DWORD>(BS_TYPEMASK)) | type, TRUE);
    }
    return TRUE;
}

// Windows' rule for the default button, also when the mouse moved the focus: the focused push
// button has the default border; with the focus elsewhere, the window's default button (DM_GETDEFID)
// has it, or none.
void FollowFocusWithDefaultButton() {
    static HWND seen = nullptr;
    const HWND focus = GetFocus();
    if (focus == seen) {
        return;
    }
    seen = focus;
    const HWND root = focus != nullptr ? GetAncestor(focus, GA_ROOT) : nullptr;
    if (root == nullptr || GetWindowLongPtrW(root, GWLP_USERDATA) == 0) {
        return;
    }
    const LRESULT defaultId = SendMessageW(root, DM_GETDEFID, 0, 0);
    DefaultButtonRule rule{focus, HIWORD(defaultId) == DC_HASDEFID ? LOWORD(defaultId) : -1};
    EnumChildWindows(root, ApplyDefaultButtonRule, reinterpret_cast<LPARAM>(&rule));
}

void Dispatch(MSG& message) {
    if (!HandleKeys(message)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    FollowFocusWithDefaultButton();
}

} // namespace

int RunMessageLoop() {
    MSG message{};
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        Dispatch(message);
    }
    return static_cast<int>(message.wParam);
}

bool RunNestedLoopUntil(const std::function<bool()>& done) {
    MSG message{};
    while (!done()) {
        const BOOL got = GetMessageW(&message, nullptr, 0, 0);
        if (got == 0) {
            PostQuitMessage(static_cast<int>(message.wParam));
            return true;
        }
        if (got < 0) {
            return false;
        }
        Dispatch(message);
    }
    return false;
}

bool ProcessPendingMessages() {
    MSG message{};
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
            PostQuitMessage(static_cast<int>(message.wParam));
            return false;
        }
        Dispatch(message);
    }
    return true;
}

void MarkAsDialog(HWND window) {
    SetPropW(window, kDialogProperty, reinterpret_cast<HANDLE>(static_cast<INT_PTR>(1)));
}

} // namespace norvane

/*
 * Ties a window to the C++ object that made it. CreateNative passes the object along, Procedure
 * stores it in the window's user data at WM_NCCREATE, and messages then go to HandleMessage until
 * DestroyNative cuts the link. The class must be registered before a window of it is created.
 */
#include "win32/NativeWindow.h"

#include "win32/RunCommand.h"

namespace norvane {

// The derived part is already gone here. A derived class whose members the window still uses calls
// DestroyNative in its own destructor; this second call then finds a null handle and does nothing.
NativeWindow::~NativeWindow() {
    DestroyNative();
}

void NativeWindow::DestroyNative() {
    if (m_hwnd != nullptr) {
        const HWND hwnd = m_hwnd;
        // With the link cut first, the messages DestroyWindow sends go to the system's default and
        // not to a half-destroyed object.
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
        m_hwnd = nullptr;
        DestroyWindow(hwnd);
    }
}

void NativeWindow::RegisterClassOnce(const wchar_t* className, HICON icon, UINT style) {
    WNDCLASSEXW existing{};
    existing.cbSize = sizeof existing;
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    if (GetClassInfoExW(instance, className, &existing)) {
        return;
    }
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.style = style;
    windowClass.lpfnWndProc = Procedure;
    windowClass.hInstance = instance;
    windowClass.hIcon = icon;
    windowClass.hIconSm = icon;
    windowClass.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    // A system colour stands in for a brush as its index plus one.
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNFACE + 1));
    windowClass.lpszClassName = className;
    RegisterClassExW(&windowClass);
}

void NativeWindow::CreateNative(const wchar_t* className, DWORD exStyle, const wchar_t* title, DWORD style,
                                const RECT& bounds, HWND parent, HMENU menuOrId) {
    // The handle is taken in WM_NCCREATE, not from the result, so handlers running during creation
    // can already use Handle().
    CreateWindowExW(exStyle, className, title, style, bounds.left, bounds.top, bounds.right - bounds.left,
                    bounds.bottom - bounds.top, parent, menuOrId, GetModuleHandleW(nullptr), this);
}

LRESULT CALLBACK NativeWindow::Procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* self = reinterpret_cast<NativeWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (message == WM_NCCREATE) {
        self = static_cast<NativeWindow*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        self->m_hwnd = hwnd;
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }
    // Some messages, such as WM_GETMINMAXINFO, can come before WM_NCCREATE, when no object is
    // known yet.
    if (self == nullptr) {
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }
    // No C++ exception may cross the system's frames.
    try {
        return self->HandleMessage(message, wParam, lParam);
    } catch (...) {
        ShowCurrentError();
    }
    return 0;
}

} // namespace norvane

#pragma once

#include <windows.h>

namespace norvane {

// A window of a class of the program's own, whose messages go to the C++ object that made it.
class NativeWindow {
public:
    virtual ~NativeWindow();
    NativeWindow(const NativeWindow&) = delete;
    NativeWindow& operator=(const NativeWindow&) = delete;

    [[nodiscard]] HWND Handle() const { return m_hwnd; }

protected:
    NativeWindow() = default;
    // Destroys the window before the derived object's members go; its messages stop reaching it.
    void DestroyNative();

    // Registers the class once, with the button face behind it and an arrow cursor.
    static void RegisterClassOnce(const wchar_t* className, HICON icon = nullptr, UINT style = 0);
    // Creates the window; messages reach HandleMessage from WM_NCCREATE on.
    void CreateNative(const wchar_t* className, DWORD exStyle, const wchar_t* title, DWORD style, const RECT& bounds,
                      HWND parent, HMENU menuOrId = nullptr);

    // An error a handler does not catch ends that handler; the general error handler shows it.
    virtual LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) = 0;
    [[nodiscard]] LRESULT Default(UINT message, WPARAM wParam, LPARAM lParam) const {
        return DefWindowProcW(m_hwnd, message, wParam, lParam);
    }

private:
    static LRESULT CALLBACK Procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

    HWND m_hwnd = nullptr;
};

} // namespace norvane

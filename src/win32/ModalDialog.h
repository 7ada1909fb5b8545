#pragma once

#include "forms/DialogView.h"
#include "win32/FormWindow.h"

namespace norvane {

// A dialog created hidden once and shown modally at every opening: while it shows, its owner takes
// no input; Escape and its close box close it.
class ModalDialog : public FormWindow {
public:
    // What DialogView asks of a dialog.
    void SetCaption(std::string_view caption);
    void PlaceBy(const std::function<WindowPoint(WindowSize outer)>& place);
    void ShowModal();
    void Close();

    [[nodiscard]] bool IsOpen() const { return m_open; }

protected:
    ModalDialog() = default;
    // The dialog's window, owned by `owner`.
    void CreateDialogWindow(const wchar_t* className, const wchar_t* title, DWORD style, DWORD exStyle, SIZE design,
                            DesignSize kind, HWND owner);
    // The button that Enter presses where the focused control does not take Enter itself.
    void SetDefaultButton(int id) { m_defaultButton = id; }
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    HWND m_owner = nullptr;
    int m_defaultButton = 0;
    bool m_open = false;
};

} // namespace norvane

#pragma once

#include "forms/TopLevelWindowView.h"

#include <windows.h>

namespace norvane {

class FormWindow;

// A form on the screen, in 96-DPI units, as a program that the system scales sees it: a settings
// file means the same window at every display scale. Until its first showing the window keeps the
// state it was given for that showing.
class TopLevelWindow final : public TopLevelWindowView {
public:
    explicit TopLevelWindow(const FormWindow& form) : m_form(form) {}

    // The first showing, in the state and at the place given so far.
    void Show(int showCommand);

    int ShowMessageBox(std::string_view message, std::string_view caption, unsigned flags) override;
    void SetCaption(std::string_view caption) override;
    [[nodiscard]] std::string Caption() const override;
    [[nodiscard]] WindowSize ScreenSize() const override;
    [[nodiscard]] WindowRect NormalRect() const override;
    [[nodiscard]] WindowRect RestoredRect() const override;
    [[nodiscard]] WindowRect OuterRect() const override;
    void MoveTo(WindowPoint topLeft) override;
    void Resize(WindowSize outer) override;
    [[nodiscard]] WindowState State() const override;
    void SetState(WindowState state) override;
    void Close() override;

private:
    [[nodiscard]] HWND Handle() const;
    [[nodiscard]] UINT Dpi() const;
    // The normal rectangle given in screen coordinates, whatever the state.
    void SetNormalRect(const RECT& screen);
    [[nodiscard]] WindowRect NormalPixels() const;
    [[nodiscard]] WindowRect OuterPixels() const;
    [[nodiscard]] int ToDesign(int pixels) const;
    [[nodiscard]] WindowRect ToDesign(const WindowRect& pixels) const;

    const FormWindow& m_form;
    bool m_shown = false;
    WindowState m_pendingState = WindowState::Normal;
};

} // namespace norvane

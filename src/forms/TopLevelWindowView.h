#pragma once

#include "forms/MessageBoxView.h"
#include "forms/WindowGeometry.h"

#include <string>
#include <string_view>

namespace norvane {

// A top-level window on the screen, as the commands see it: its caption, its message boxes, where
// it stands and in which state, and its close box.
class TopLevelWindowView : public MessageBoxView {
public:
    // Windows-1250.
    virtual void SetCaption(std::string_view caption) = 0;
    [[nodiscard]] virtual std::string Caption() const = 0;

    // The primary screen's size in pixels.
    [[nodiscard]] virtual WindowSize ScreenSize() const = 0;
    // The outer rectangle of the normal state, also while the window is minimized or maximized.
    [[nodiscard]] virtual WindowRect NormalRect() const = 0;
    // The outer rectangle the window has when restored: the maximized one for a maximized window,
    // also when it was minimized from there, else the normal one.
    [[nodiscard]] virtual WindowRect RestoredRect() const = 0;
    // The outer rectangle on the screen now.
    [[nodiscard]] virtual WindowRect OuterRect() const = 0;
    // Change the normal state's outer rectangle, whatever state the window is in.
    virtual void MoveTo(WindowPoint topLeft) = 0;
    virtual void Resize(WindowSize outer) = 0;
    [[nodiscard]] virtual WindowState State() const = 0;
    virtual void SetState(WindowState state) = 0;
    // Closes the window as its close box does.
    virtual void Close() = 0;
};

} // namespace norvane

#pragma once

#include "forms/MessageBoxView.h"
#include "forms/WindowGeometry.h"

#include <string>
#include <string_view>

namespace norvane {

class CheckListView;
class FieldView;
class UpdateUi;

// The main window's one-line edits. The first three are item fields: they keep to what the target
// store holds, as ItemFieldText does.
enum class MainField {
    Eitem,      // the item's name
    Emac,       // the item's MAC address
    Ebroadcast, // the item's broadcast address
    Eip,        // the calculator's IP address
    Esubnet,    // the calculator's subnet mask
};

// The main window as its commands see it: the fields, the list, the window itself on the screen,
// its message boxes and the update service's presenter.
class MainWindowView : public MessageBoxView {
public:
    [[nodiscard]] virtual FieldView& Field(MainField field) = 0;
    [[nodiscard]] virtual CheckListView& List() = 0;
    // The update service's messages, download panel, shell and program end, on this window.
    [[nodiscard]] virtual UpdateUi& Updates() = 0;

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

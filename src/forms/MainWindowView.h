#pragma once

namespace norvane {

class CheckListView;
class FieldView;
class TopLevelWindowView;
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

// The main window as its commands see it: the fields, the list, the update service's presenter
// and the window itself on the screen.
class MainWindowView {
public:
    virtual ~MainWindowView() = default;

    [[nodiscard]] virtual FieldView& Field(MainField field) = 0;
    [[nodiscard]] virtual CheckListView& List() = 0;
    // The update service's messages, download panel, shell and program end, on this window.
    [[nodiscard]] virtual UpdateUi& Updates() = 0;
    [[nodiscard]] virtual TopLevelWindowView& Window() = 0;

protected:
    MainWindowView() = default;
    MainWindowView(const MainWindowView&) = default;
    MainWindowView& operator=(const MainWindowView&) = default;
};

} // namespace norvane

#pragma once

#include "forms/MainWindowView.h"
#include "forms/ProgramIdentity.h"
#include "forms/WindowGeometry.h"
#include "update/UpdateServices.h"

#include <filesystem>
#include <string_view>

namespace norvane {

class AboutForm;
class SettingsForm;

// What the main window decides: its start-up and close steps, the target list, the item fields and
// the calculator, and every command. It drives the window through `view`; an error a command does
// not handle leaves it for the application's general error handler.
class MainForm final {
public:
    // What the broadcast field and the subnet mask field show at start and after each reset.
    static constexpr std::string_view kDefaultBroadcast = "255.255.255.255";
    static constexpr std::string_view kDefaultSubnet = "255.255.255.0";

    // For the executable at exePath; the update completion and every update check reach the
    // outside through `updates`.
    MainForm(MainWindowView& view, std::filesystem::path exePath, UpdateServices updates);

    // The two dialogs live beside the main window from the program's start to its end.
    void SetDialogs(AboutForm* about, SettingsForm* settings);

    [[nodiscard]] const ProgramIdentity& Identity() const { return m_identity; }

    void FormCreate(); // the start-up steps, before the window is first shown
    void FormClose();  // stores the window's state, position and size

    // Refills the list from the target store, sorted by name, with no line selected.
    void ReloadItemList();

    void BitBtn1Click(); // "Wakeup selected": a magic packet to every ticked item
    void BitBtn2Click(); // "Add item": adds or overwrites the item in the fields
    void BitBtn3Click(); // "Delete item": deletes the selected item after a question
    void BitBtn4Click(); // "Calculate broadcast IP": from the IP address and the subnet mask
    void BitBtn7Click(); // "About": opens the About dialog
    // "Check for updates": interactive from the button, quiet without it (the start-up check).
    void BitBtn8Click(bool fromButton);
    void BitBtn9Click();            // "Exit": closes the window as its close box does
    void BitBtn13Click();           // "Settings": opens the Settings dialog
    void CheckListBox1Click();      // another line selected: shows its item in the fields
    void CheckListBox1ClickCheck(); // a line's tick toggled: stores it at once

private:
    void ReadScreenSize();
    void CentreOnScreen();
    void RestoreWindowPlacement();
    // An error box captioned with the program's name, and the focus to the field at fault.
    void Refuse(std::string_view message, MainField field);
    [[nodiscard]] std::filesystem::path ItemStoreFile() const;
    [[nodiscard]] std::filesystem::path SettingsFileOfProgram() const;

    MainWindowView& m_view;
    std::filesystem::path m_exePath;
    UpdateServices m_updates;
    ProgramIdentity m_identity;
    WindowSize m_screen; // the primary screen's, read once at start-up
    AboutForm* m_about = nullptr;
    SettingsForm* m_settings = nullptr;
};

} // namespace norvane

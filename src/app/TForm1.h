#pragma once

#include "app/ProgramIdentity.h"
#include "update/UpdateServices.h"

#include <QWidget>

#include <filesystem>

class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace norvane {

class Anchors;
class CheckListBox;
class OuterGeometry;
class TAbout;
class TSettings;

// The main window: the target list, its item fields, the calculator and every command.
class TForm1 final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kDesignWidth = 486;
    static constexpr int kDesignHeight = 496;

    // Builds the window hidden and runs FormCreate for the executable at exePath; the update
    // completion and every update check reach the outside through `updates`.
    TForm1(std::filesystem::path exePath, UpdateServices updates, QWidget* parent = nullptr);
    ~TForm1() override;

    // The two dialogs live beside the main window from the program's start to its end.
    void SetDialogs(TAbout* about, TSettings* settings);

    [[nodiscard]] const ProgramIdentity& Identity() const { return m_identity; }
    [[nodiscard]] const std::filesystem::path& ExePath() const { return m_exePath; }

    // Refills the list from the target store, sorted by name, with no line selected.
    void ReloadItemList();

    void BitBtn1Click(); // "Wakeup selected": a magic packet to every ticked item
    void BitBtn2Click(); // "Add item": adds or overwrites the item in the fields
    void BitBtn3Click(); // "Delete item": deletes the selected item after a question
    void BitBtn4Click(); // "Calculate broadcast IP": from the IP address and the subnet mask
    void BitBtn7Click(); // "About": opens the About dialog
    // "Check for updates": interactive with a sender (the button), quiet without one (the start-up check).
    void BitBtn8Click(const QObject* sender);
    void BitBtn9Click();            // "Exit": closes the window as its close box does
    void BitBtn13Click();           // "Settings": opens the Settings dialog
    void CheckListBox1Click();      // another line selected: shows its item in the fields
    void CheckListBox1ClickCheck(); // a line's tick toggled: stores it at once

    QGroupBox* GroupBox1 = nullptr;        // "New/edit item:  ": the item fields and the calculator
    QLabel* Label1 = nullptr;              // "Item name:"
    QLineEdit* Eitem = nullptr;            // the item's name
    QLabel* Label2 = nullptr;              // "MAC address:"
    QLineEdit* Emac = nullptr;             // the item's MAC address
    QLabel* Label3 = nullptr;              // "Broadcast IP:"
    QLineEdit* Ebroadcast = nullptr;       // the item's broadcast address, where its packet goes
    QFrame* Bevel1 = nullptr;              // the line between the item fields and the calculator
    QLabel* Label4 = nullptr;              // "IP adress:"
    QLineEdit* Eip = nullptr;              // the calculator's IP address
    QLabel* Label5 = nullptr;              // "Subnet mask:"
    QLineEdit* Esubnet = nullptr;          // the calculator's subnet mask
    QPushButton* BitBtn2 = nullptr;        // "Add item"
    QPushButton* BitBtn4 = nullptr;        // "Calculate broadcast IP"
    QGroupBox* GroupBox2 = nullptr;        // "Items list: ": the list and its two buttons
    CheckListBox* CheckListBox1 = nullptr; // the items by name, ticked for waking
    QPushButton* BitBtn1 = nullptr;        // "Wakeup selected"
    QPushButton* BitBtn3 = nullptr;        // "Delete item"
    QPushButton* BitBtn7 = nullptr;        // "About"
    QPushButton* BitBtn8 = nullptr;        // "Check for updates"
    QPushButton* BitBtn13 = nullptr;       // "Settings"
    QPushButton* BitBtn9 = nullptr;        // "Exit"

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void CreateControls();
    void WireCommands();
    void FormCreate(); // the start-up steps, before the window is first shown
    void FormClose();  // stores the window's state, position and size
    void CentreOnScreen();
    void RestoreWindowPlacement();
    [[nodiscard]] std::filesystem::path ItemStoreFile() const;
    [[nodiscard]] std::filesystem::path SettingsFileOfProgram() const;

    std::filesystem::path m_exePath;
    UpdateServices m_updates;
    ProgramIdentity m_identity;
    OuterGeometry* m_geometry = nullptr;
    Anchors* m_anchors = nullptr;
    TAbout* m_about = nullptr;
    TSettings* m_settings = nullptr;
};

} // namespace norvane

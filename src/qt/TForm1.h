#pragma once

#include "forms/MainForm.h"
#include "forms/MainWindowView.h"
#include "qt/LineEditField.h"
#include "update/UpdateServices.h"

#include <QWidget>

#include <array>
#include <filesystem>
#include <memory>

class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace norvane {

class Anchors;
class CheckListBox;
class TAbout;
class TSettings;
class UpdatePresenter;

// The main window: the target list, its item fields, the calculator and the buttons of every
// command, which MainForm carries out.
class TForm1 final : public QWidget, public MainWindowView {
    Q_OBJECT
public:
    // Builds the window hidden and runs FormCreate for the executable at exePath; the update
    // completion and every update check reach the outside through `updates`.
    TForm1(std::filesystem::path exePath, UpdateServices updates, QWidget* parent = nullptr);
    ~TForm1() override;

    // The two dialogs live beside the main window from the program's start to its end.
    void SetDialogs(TAbout* about, TSettings* settings);

    [[nodiscard]] MainForm& Form() { return m_form; }

    FieldView& Field(MainField field) override;
    CheckListView& List() override;
    UpdateUi& Updates() override;
    TopLevelWindowView& Window() override;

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

    MainForm m_form;
    std::unique_ptr<UpdatePresenter> m_updateUi;
    std::array<LineEditField, 5> m_fields; // in the order of MainField
    std::unique_ptr<TopLevelWindowView> m_window;
    Anchors* m_anchors = nullptr;
};

} // namespace norvane

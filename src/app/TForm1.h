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

    void ReloadItemList();

    void BitBtn1Click();
    void BitBtn2Click();
    void BitBtn3Click();
    void BitBtn4Click();
    void BitBtn7Click();
    // Interactive with a sender (the button), quiet without one (the start-up check).
    void BitBtn8Click(const QObject* sender);
    void BitBtn9Click();
    void BitBtn13Click();
    void CheckListBox1Click();
    void CheckListBox1ClickCheck();

    QGroupBox* GroupBox1 = nullptr;
    QLabel* Label1 = nullptr;
    QLineEdit* Eitem = nullptr;
    QLabel* Label2 = nullptr;
    QLineEdit* Emac = nullptr;
    QLabel* Label3 = nullptr;
    QLineEdit* Ebroadcast = nullptr;
    QFrame* Bevel1 = nullptr;
    QLabel* Label4 = nullptr;
    QLineEdit* Eip = nullptr;
    QLabel* Label5 = nullptr;
    QLineEdit* Esubnet = nullptr;
    QPushButton* BitBtn2 = nullptr;
    QPushButton* BitBtn4 = nullptr;
    QGroupBox* GroupBox2 = nullptr;
    CheckListBox* CheckListBox1 = nullptr;
    QPushButton* BitBtn1 = nullptr;
    QPushButton* BitBtn3 = nullptr;
    QPushButton* BitBtn7 = nullptr;
    QPushButton* BitBtn8 = nullptr;
    QPushButton* BitBtn13 = nullptr;
    QPushButton* BitBtn9 = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void CreateControls();
    void WireCommands();
    void FormCreate();
    void FormClose();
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

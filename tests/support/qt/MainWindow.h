#pragma once

#include "qt/CheckListBox.h"
#include "qt/TAbout.h"
#include "qt/TForm1.h"
#include "qt/TSettings.h"
#include "support/OfflineUpdateServices.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QObject>
#include <QPushButton>
#include <QString>
#include <QTest>

#include <filesystem>
#include <utility>

namespace norvane::test {

// The windows as the program run creates them: the main window (FormCreate included), then the
// two hidden dialogs. Offline unless the test gives the update services it checks with.
struct MainWindow {
    explicit MainWindow(const std::filesystem::path& exe, UpdateServices updates = OfflineUpdateServices())
        : form(exe, std::move(updates)), about(&form), settings(&form) {
        form.SetDialogs(&about, &settings);
    }

    TForm1 form;
    TAbout about;
    TSettings settings;
};

// A control by its objectName; fails the test when there is none.
template <typename T> T* Find(const QObject& root, const char* name) {
    T* found = root.findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
}

// The controls by what they do, each found by its design name.
inline QPushButton* WakeButton(const TForm1& form) {
    return Find<QPushButton>(form, "BitBtn1");
}
inline QPushButton* AddButton(const TForm1& form) {
    return Find<QPushButton>(form, "BitBtn2");
}
inline QPushButton* DeleteButton(const TForm1& form) {
    return Find<QPushButton>(form, "BitBtn3");
}
inline QPushButton* CalculateButton(const TForm1& form) {
    return Find<QPushButton>(form, "BitBtn4");
}
inline QPushButton* AboutButton(const TForm1& form) {
    return Find<QPushButton>(form, "BitBtn7");
}
inline QPushButton* CheckForUpdatesButton(const TForm1& form) {
    return Find<QPushButton>(form, "BitBtn8");
}
inline QPushButton* ExitButton(const TForm1& form) {
    return Find<QPushButton>(form, "BitBtn9");
}
inline QPushButton* SettingsButton(const TForm1& form) {
    return Find<QPushButton>(form, "BitBtn13");
}
inline QLineEdit* NameField(const TForm1& form) {
    return Find<QLineEdit>(form, "Eitem");
}
inline QLineEdit* MacField(const TForm1& form) {
    return Find<QLineEdit>(form, "Emac");
}
inline QLineEdit* BroadcastField(const TForm1& form) {
    return Find<QLineEdit>(form, "Ebroadcast");
}
inline QLineEdit* IpField(const TForm1& form) {
    return Find<QLineEdit>(form, "Eip");
}
inline QLineEdit* SubnetField(const TForm1& form) {
    return Find<QLineEdit>(form, "Esubnet");
}
inline CheckListBox* ItemList(const TForm1& form) {
    return Find<CheckListBox>(form, "CheckListBox1");
}

inline QCheckBox* CheckAtStartOption(const TSettings& settings) {
    return Find<QCheckBox>(settings, "ChBCheckUpdOnRup");
}
inline QCheckBox* RememberPlacementOption(const TSettings& settings) {
    return Find<QCheckBox>(settings, "ChBRememberPosSize");
}
inline QPushButton* SaveButton(const TSettings& settings) {
    return Find<QPushButton>(settings, "BitBtn1");
}
inline QPushButton* OkButton(const TAbout& about) {
    return Find<QPushButton>(about, "Button1");
}

// A left click in the middle of the control, as the user gives it.
inline void Click(QWidget* control) {
    QTest::mouseClick(control, Qt::LeftButton);
}

} // namespace norvane::test

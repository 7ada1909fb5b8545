#pragma once

#include "app/TForm1.h"
#include "dialogs/TAbout.h"
#include "dialogs/TSettings.h"

#include <gtest/gtest.h>

#include <QObject>
#include <QString>

#include <filesystem>

namespace norvane::test {

// The windows as the program run creates them: the main window (FormCreate included), then the
// two hidden dialogs.
struct MainWindow {
    explicit MainWindow(const std::filesystem::path& exe) : form(exe), about(&form), settings(&form) {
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

} // namespace norvane::test

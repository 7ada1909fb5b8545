#pragma once

#include "app/TForm1.h"
#include "dialogs/TAbout.h"
#include "dialogs/TSettings.h"
#include "support/OfflineUpdateServices.h"

#include <gtest/gtest.h>

#include <QObject>
#include <QString>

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

} // namespace norvane::test

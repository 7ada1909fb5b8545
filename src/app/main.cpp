/*
 * Builds the main window, whose constructor runs the start-up steps, then the two dialogs that
 * belong to it, and hands control to the event loop.
 */
#include "app/Application.h"
#include "app/TForm1.h"
#include "dialogs/TAbout.h"
#include "dialogs/TSettings.h"
#include "platform/RunningExecutable.h"
#include "update/UpdateServices.h"

#include <QGuiApplication>

#include <filesystem>

int main(int argc, char** argv) {
    norvane::Application app(argc, argv);
    // The desktop pairs the windows with norvane.desktop; the application has set the program's icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("norvane"));
    std::filesystem::path exePath = norvane::RunningExecutablePath();
    if (exePath.empty()) {
        exePath = std::filesystem::path(norvane::Application::applicationFilePath().toStdU16String());
    }
    norvane::TForm1 form(exePath, norvane::SystemUpdateServices());
    // Declared after the form and so destroyed before it; otherwise the form, as their parent,
    // would delete objects that live on the stack.
    norvane::TAbout about(&form);
    norvane::TSettings settings(&form);
    form.SetDialogs(&about, &settings);
    about.ShowDataFolder(form.Identity().Data.DataFolder());
    form.show();
    return norvane::Application::exec();
}

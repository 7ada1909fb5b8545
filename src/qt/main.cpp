#include "platform/FontConfiguration.h"
#include "platform/FreedMemory.h"
#include "platform/RunningExecutable.h"
#include "qt/Application.h"
#include "qt/TAbout.h"
#include "qt/TForm1.h"
#include "qt/TSettings.h"
#include "update/UpdateServices.h"

#include <QGuiApplication>
#include <QTimer>

#include <filesystem>

int main(int argc, char** argv) {
    // The fonts' configuration is read while Qt starts and connects to the display; the window's
    // first text waits for it.
    norvane::FontConfigurationLoad fontConfiguration;
    norvane::Application app(argc, argv);
    fontConfiguration.Wait();
    // The desktop pairs the windows with norvane.desktop; the application has set the program's icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("norvane"));
    std::filesystem::path exePath = norvane::RunningExecutablePath();
    if (exePath.empty()) {
        exePath = std::filesystem::path(norvane::Application::applicationFilePath().toStdU16String());
    }
    norvane::TForm1 form(exePath, norvane::SystemUpdateServices());
    norvane::TAbout about(&form);
    norvane::TSettings settings(&form);
    form.SetDialogs(&about, &settings);
    form.show();
    // Once the window is up, start-up's passing needs (fonts' configuration, icon themes, the
    // update check) are over: what they freed goes back to the system.
    QTimer::singleShot(0, &form, [] { norvane::ReleaseFreedMemory(); });
    return norvane::Application::exec();
}

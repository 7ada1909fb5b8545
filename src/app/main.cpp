#include "app/Application.h"
#include "app/TForm1.h"
#include "dialogs/TAbout.h"
#include "dialogs/TSettings.h"

#include <filesystem>

int main(int argc, char** argv) {
    norvane::Application app(argc, argv);
    const std::filesystem::path exePath(norvane::Application::applicationFilePath().toStdU16String());
    norvane::TForm1 form(exePath);
    norvane::TAbout about(&form);
    norvane::TSettings settings(&form);
    form.SetDialogs(&about, &settings);
    form.show();
    return norvane::Application::exec();
}

#include "app/Application.h"

#include "app/ProgramIcon.h"
#include "common/ui/MessageBox.h"
#include "common/ui/QtText.h"

#include <exception>

namespace norvane {

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {
    // The title only; a display name would be appended to every window caption on Linux.
    setApplicationName(QStringLiteral("Norvane"));
    // Every window's icon, message boxes shown while no window of the program is active included.
    setWindowIcon(ProgramIcon());
}

bool Application::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        ShowError(error.what());
    } catch (...) {
        ShowError("Unknown error");
    }
    return false;
}

void Application::ShowError(const char* what) {
    ShowErrorBox(what, ToCp1250(applicationName()));
}

void Application::RunCommand(const std::function<void()>& command) {
    try {
        command();
    } catch (const std::exception& error) {
        ShowError(error.what());
    } catch (...) {
        ShowError("Unknown error");
    }
}

} // namespace norvane

#include "app/Application.h"

#include "common/ui/MessageBox.h"
#include "common/ui/QtText.h"

#include <exception>

namespace norvane {

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {
    setApplicationName(QStringLiteral("Norvane"));
    setApplicationDisplayName(QStringLiteral("Norvane"));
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

} // namespace norvane

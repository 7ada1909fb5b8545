#include "qt/Application.h"

#include "qt/ProgramIcon.h"
#include "qt/RunCommand.h"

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
    } catch (...) {
        ShowCurrentError();
    }
    return false;
}

} // namespace norvane

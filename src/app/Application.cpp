#include "app/Application.h"

#include "app/ProgramIcon.h"
#include "common/CodePage.h"
#include "common/Error.h"
#include "common/ui/MessageBox.h"
#include "common/ui/QtText.h"

#include <exception>
#include <string>

namespace norvane {
namespace {

// Called inside a catch block. Our errors carry Windows-1250 text; the C++ library's own carry the
// system's text, with any path in its native bytes (UTF-8 here), so they are converted like paths.
[[nodiscard]] std::string TextOfCurrentError() {
    try {
        throw;
    } catch (const Error& error) {
        return error.what();
    } catch (const std::exception& error) {
        return cp1250::FromUtf8(error.what());
    } catch (...) {
        return "Unknown error";
    }
}

} // namespace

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
        ShowError(TextOfCurrentError().c_str());
    }
    return false;
}

void Application::ShowError(const char* what) {
    ShowErrorBox(what, ToCp1250(applicationName()));
}

void Application::RunCommand(const std::function<void()>& command) {
    try {
        command();
    } catch (...) {
        ShowError(TextOfCurrentError().c_str());
    }
}

} // namespace norvane

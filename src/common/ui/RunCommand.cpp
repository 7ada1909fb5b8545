#include "common/ui/RunCommand.h"

#include "common/CodePage.h"
#include "common/Error.h"
#include "common/ui/MessageBox.h"
#include "common/ui/QtText.h"

#include <QCoreApplication>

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

void RunCommand(const std::function<void()>& command) {
    try {
        command();
    } catch (...) {
        ShowCurrentError();
    }
}

void ShowCurrentError() {
    ShowErrorBox(TextOfCurrentError(), ToCp1250(QCoreApplication::applicationName()));
}

} // namespace norvane

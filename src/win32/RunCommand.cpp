/*
 * Turns an exception of any type that leaves a command into an error box, after which the caller
 * continues.
 */
#include "win32/RunCommand.h"

#include "common/CurrentError.h"
#include "win32/MessageBox.h"

namespace norvane {

void RunCommand(const std::function<void()>& command) {
    try {
        command();
    } catch (...) {
        ShowCurrentError();
    }
}

void ShowCurrentError() {
    ShowErrorBox(CurrentErrorText(), kApplicationTitle);
}

} // namespace norvane

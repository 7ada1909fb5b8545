#pragma once

#include <functional>

namespace norvane {

// Shows the error being handled (inside a catch block) in an error box captioned with the
// application's title; each front end defines it with its own box.
void ShowCurrentError();

// Runs a command under the application's general error handler, so that no error unwinds through a
// toolkit's frames: an error the command does not handle ends it and is shown, and the event loop
// goes on with the next event.
inline void RunCommand(const std::function<void()>& command) {
    try {
        command();
    } catch (...) {
        ShowCurrentError();
    }
}

} // namespace norvane

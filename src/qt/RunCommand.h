#pragma once

#include <functional>

namespace norvane {

// Runs a command and hands what it does not handle to the general error handler right here, so
// that no error unwinds through Qt's own frames: an error box captioned with the application title
// shows the error's text, and the event loop goes on.
void RunCommand(const std::function<void()>& command);

// The general error handler itself, for a catch block: shows the error being handled.
void ShowCurrentError();

} // namespace norvane

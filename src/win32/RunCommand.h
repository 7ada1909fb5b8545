#pragma once

#include <functional>

namespace norvane {

// The application's title: the caption of the general error handler's boxes.
inline constexpr const char* kApplicationTitle = "Norvane";

// Runs a command under the application's general error handler: an error the command does not
// handle ends it and is shown in an error box captioned with the application's title; the
// program goes on with the next event.
void RunCommand(const std::function<void()>& command);

// Shows the error being handled (inside a catch block) as the general error handler does.
void ShowCurrentError();

} // namespace norvane

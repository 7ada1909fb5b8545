#pragma once

#include "forms/GeneralErrorHandler.h"

namespace norvane {

// The application's title: the caption of the general error handler's boxes.
inline constexpr const char* kApplicationTitle = "Norvane";

} // namespace norvane

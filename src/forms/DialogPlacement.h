#pragma once

#include "forms/WindowGeometry.h"

namespace norvane {

// Where a dialog of outer size `dialog` goes: centred over the main window's outer rectangle,
// whatever the screen says.
[[nodiscard]] WindowPoint CentredOver(const WindowRect& main, WindowSize dialog);

} // namespace norvane

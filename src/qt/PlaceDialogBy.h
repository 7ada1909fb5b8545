#pragma once

#include "forms/WindowGeometry.h"

#include <functional>

class QWidget;

namespace norvane {

// Places a dialog by its outer size, again should its frame, and so that size, turn out other than
// assumed once it is on screen.
void PlaceDialogBy(QWidget& dialog, std::function<WindowPoint(WindowSize outer)> place);

} // namespace norvane

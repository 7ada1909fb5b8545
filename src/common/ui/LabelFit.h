#pragma once

class QLabel;

namespace norvane {

// A right-aligned caption that a wider fallback face would clip grows to the left instead, so that
// its right edge stays beside the control it names.
void GrowLeftToFit(QLabel& label);

} // namespace norvane

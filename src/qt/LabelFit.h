#pragma once

class QWidget;

namespace norvane {

// A label or check box whose text a wider fallback face would clip grows until it shows the whole
// text: a right-aligned label to the left, so that its right edge stays beside the control it names;
// anything else to the right. Each grows downwards where the face is taller.
void GrowToFit(QWidget& control);

} // namespace norvane

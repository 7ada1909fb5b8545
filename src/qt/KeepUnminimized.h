#pragma once

class QWidget;

namespace norvane {

// For a window without a minimize button: where a window manager minimizes it all the same (some
// offer the button on every window, and take the main window along with a modal one), it comes
// straight back, so that the program never leaves nothing on screen to answer.
void KeepUnminimized(QWidget& window);

} // namespace norvane

#pragma once

#include <QMargins>

class QWindow;

namespace norvane {

// The frame around a top-level window as the window manager tells it now. On X11 the frame's
// extents are read from the window itself at every call: they may change (maximizing does) after
// the last geometry change of the window, when Qt's own copy is not refreshed. Elsewhere, and on
// X11 without a window manager, the platform's answer.
[[nodiscard]] QMargins WindowFrame(const QWindow& window);

} // namespace norvane

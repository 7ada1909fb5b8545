#pragma once

#include <QFont>

namespace norvane {

// The windows' design face, "MS Sans Serif", or the system's sans-serif face where it is missing.
[[nodiscard]] QFont DesignFont(int pointSize = 8);

// The design face at a character height in pixels.
[[nodiscard]] QFont DesignPixelFont(int pixelSize);

} // namespace norvane

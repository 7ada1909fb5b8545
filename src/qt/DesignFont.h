#pragma once

#include <QFont>

namespace norvane {

// The windows' design face, "MS Sans Serif"; where it is missing, the face closest to its widths
// (Liberation Sans), else the system's sans-serif face.
[[nodiscard]] QFont DesignFont(int pointSize = 8);

// The design face at a character height in pixels.
[[nodiscard]] QFont DesignPixelFont(int pixelSize);

} // namespace norvane

#pragma once

#include <QIcon>

namespace norvane {

// The program's own icon, drawn at the desktop's usual sizes: the picture of every window and box,
// the same as the menu entry's.
[[nodiscard]] QIcon ProgramIcon();

} // namespace norvane

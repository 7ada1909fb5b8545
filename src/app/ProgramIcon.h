#pragma once

#include <QIcon>

namespace norvane {

// The program's icon: the main window's and the About dialog's picture.
[[nodiscard]] QIcon ProgramIcon();

} // namespace norvane

#pragma once

#include <filesystem>

namespace norvane {

// The running executable's own path with every link resolved, so that a program started through a
// link (/usr/bin/norvane) finds its real folder; empty when the system does not tell.
[[nodiscard]] std::filesystem::path RunningExecutablePath();

} // namespace norvane

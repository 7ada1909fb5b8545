#pragma once

#include "cli/WakeArguments.h"
#include "cli/WakeCommand.h"
#include "cli/WakeOutput.h"

#include <filesystem>

namespace norvane::cli {

// --add, --remove, --tick and --untick on `file`, through the routines the window's commands use,
// so that both write the same bytes for the same edit. A refused edit changes nothing.
[[nodiscard]] WakeExit EditStore(const WakeArguments& arguments, const std::filesystem::path& file, WakeOutput& output);

} // namespace norvane::cli

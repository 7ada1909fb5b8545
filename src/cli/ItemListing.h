#pragma once

#include "store/TargetStore.h"

#include <string>
#include <vector>

namespace norvane::cli {

// Name, MAC, broadcast and ticked as columns under a heading, padded by characters (not bytes).
[[nodiscard]] std::string ItemColumns(const std::vector<WakeItem>& items);

// An array of {"name", "mac", "broadcast", "ticked"} objects, one per line.
[[nodiscard]] std::string ItemJson(const std::vector<WakeItem>& items);

} // namespace norvane::cli

#pragma once

#include "cli/WakeArguments.h"

#include <filesystem>

namespace norvane::cli {

// The exit status of norvane-wake; the help text documents the same codes.
enum class WakeExit : int {
    Ok = 0,
    ItemFailed = 1,      // an item was not in the store, had an unusable MAC, did not resolve or was refused
    Usage = 2,           // the command line is wrong, or its --interface or --from address does not exist
    StoreUnreadable = 3, // the store file exists but cannot be read
    NotUp = 4            // --wait got no connection within the timeout
};

// Runs the command; `executable` locates the default store and the version. Reports go to stdout
// (what was sent, the listing) and stderr (what failed).
[[nodiscard]] WakeExit RunWake(const WakeArguments& arguments, const std::filesystem::path& executable);

} // namespace norvane::cli

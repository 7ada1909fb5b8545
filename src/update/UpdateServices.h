#pragma once

#include "common/MakerSettings.h"
#include "platform/Clock.h"
#include "platform/HttpTransfer.h"

#include <chrono>
#include <filesystem>
#include <functional>
#include <string_view>

namespace norvane {

// Fetches one address into a file, true only when the whole body arrived (FetchUrlToFile's contract).
using ServerFetch =
    std::function<bool(std::string_view url, const std::filesystem::path& target, const TransferOptions& options)>;

// What the update check and the update completion reach outside the program, as one set: the
// program's come from SystemUpdateServices(), a test's point at its own server and say whether the
// machine is online.
struct UpdateServices {
    MakerSettings maker;
    ServerFetch fetch;
    std::function<bool()> isConnected;
    TickClock clock;
    // Every transfer of the update service starts from these.
    TransferTimeouts timeouts;
    // The quiet check at start-up holds the window back: its fetches up to the offer, name lookups
    // included, end together after this long, and the check then ends silently as after a failed fetch.
    std::chrono::milliseconds quietCheckLimit = std::chrono::seconds(2);
    // Runs once the updater has passed its check and the hand-over files are written, right before
    // the last look at the file and its start; empty in the program, a test may swap the file here.
    std::function<void(const std::filesystem::path& updater)> beforeUpdaterStart;
};

// The system's: the maker's built-in settings, libcurl, the network interfaces and the tick count.
[[nodiscard]] UpdateServices SystemUpdateServices();

} // namespace norvane

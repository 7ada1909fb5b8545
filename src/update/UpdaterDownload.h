#pragma once

#include "platform/Clock.h"
#include "platform/HttpTransfer.h"
#include "update/UpdaterAuthenticity.h"

#include <cstdint>
#include <filesystem>
#include <string>

namespace norvane {

// The most the updater download takes: the largest updater that the authenticity check reads.
inline constexpr std::uint64_t kLargestDownloadBytes = kLargestUpdaterBytes;

// A slower updater download is not worth waiting for; the stall rule alone lets a byte now and then
// hold the program for ever.
inline constexpr std::uint64_t kSlowestBytesPerSecond = 1024;

// The limits of a download with a progress panel: at most kLargestDownloadBytes, at least
// kSlowestBytesPerSecond over each stall period, and the given timeouts.
[[nodiscard]] TransferOptions DownloadOptions(const TransferTimeouts& timeouts = {});

// How a download with a progress panel ended; whether the file arrived shows only in the file.
enum class DownloadEnd {
    Ended,
    OwnerClosed, // the owner window was closed meanwhile: the program is ending
    Cancelled,   // the download's own window was closed: no update now, the program goes on
};

// The updater download as the update check asks for it: the address, the target folder and file
// name (Windows-1250; empty: the address's last segment), the transfer's limits and the clock that
// paces the status text.
struct DownloadRequest {
    std::string url;
    std::filesystem::path folder;
    std::string fileName;
    TransferOptions options;
    TickClock clock;
};

} // namespace norvane

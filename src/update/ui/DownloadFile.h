#pragma once

#include "update/UpdaterAuthenticity.h"

#include <cstdint>
#include <filesystem>
#include <string_view>

class QWidget;

namespace norvane {

class TProgress;

// The panel of the download that is running; DownloadFile sets it for the length of its call.
inline TProgress* CurrentProgress = nullptr;

// How DownloadFile ended; whether the file arrived shows only in the file.
enum class DownloadEnd {
    Ended,
    OwnerClosed, // the owner window was closed meanwhile: the program is ending
};

// The most DownloadFile takes: the largest updater that the authenticity check reads.
inline constexpr std::uint64_t kLargestDownloadBytes = kLargestUpdaterBytes;

// Fetches `url` into `folder` (as `fileName`, or the address's last segment when that is empty)
// while a progress panel shows in the middle of `ownerForm`. Pending events run during the
// transfer. Every failure is swallowed, and no message is shown. A body over kLargestDownloadBytes,
// or one that arrives slower than 1 KB/s over the stall time, fails. Closing the owner window ends
// the transfer at once, leaving no file.
DownloadEnd DownloadFile(std::string_view url, const std::filesystem::path& folder, std::string_view fileName,
                         QWidget* ownerForm);

} // namespace norvane

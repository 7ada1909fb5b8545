#pragma once

#include "platform/Clock.h"
#include "platform/HttpTransfer.h"
#include "update/UpdaterDownload.h"

#include <filesystem>
#include <string_view>

class QWidget;

namespace norvane {

// Fetches `url` into `folder` (as `fileName`, or the address's last segment when that is empty)
// while a progress panel shows in the middle of `ownerForm`, its status paced by `clock`. While the
// owner is not on screen (the check at start-up), the panel shows in a window of its own with the
// owner's title, so that the download is seen and can be stopped. Pending events run during the
// transfer. Every failure is swallowed, and no message is shown. The transfer keeps to `options`
// (by default at most kLargestDownloadBytes, at least kSlowestBytesPerSecond over the stall time).
// Closing the owner window, or the panel's own, ends the transfer at once, leaving no file.
DownloadEnd DownloadFile(std::string_view url, const std::filesystem::path& folder, std::string_view fileName,
                         QWidget* ownerForm, const TransferOptions& options = DownloadOptions(),
                         const TickClock& clock = TickCount);

} // namespace norvane

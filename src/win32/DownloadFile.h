#pragma once

#include "platform/Clock.h"
#include "platform/HttpTransfer.h"
#include "update/UpdaterDownload.h"

#include <windows.h>

#include <filesystem>
#include <string_view>

namespace norvane {

// Fetches `url` into `folder` (as `fileName`, or the address's last segment when that is empty)
// while a progress panel shows in the middle of `ownerForm`. While the owner is not on screen (the
// check at start-up), the panel shows in a window of its own with the owner's title, so that the
// download is seen and can be stopped. Pending messages run during the transfer. Every failure is
// swallowed, and no message is shown. Closing the owner window, or the panel's own, or the
// program's end, stops the transfer at once, leaving no file.
DownloadEnd DownloadFile(std::string_view url, const std::filesystem::path& folder, std::string_view fileName,
                         HWND ownerForm, const TransferOptions& options = DownloadOptions(),
                         const TickClock& clock = TickCount);

} // namespace norvane

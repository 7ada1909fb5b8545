#pragma once

#include "platform/Clock.h"
#include "platform/HttpTransfer.h"
#include "update/UpdaterDownload.h"

#include <filesystem>
#include <string_view>

namespace norvane {

class DownloadPanelView;

// Fetches `url` into `folder` (as `fileName`, or the address's last segment when that is empty)
// while the view's progress panel shows, its status paced by `clock`; in a window of its own while
// the owner is not on screen. Every failure is swallowed. Closing the window the panel shows in, or
// the program's end, stops the transfer at once, leaving no file.
DownloadEnd DownloadWithPanel(DownloadPanelView& view, std::string_view url, const std::filesystem::path& folder,
                              std::string_view fileName, const TransferOptions& options, const TickClock& clock);

} // namespace norvane

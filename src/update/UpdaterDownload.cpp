/*
 * Sets the size, speed and time limits of the updater download; options not named here keep their
 * TransferOptions defaults.
 */
#include "update/UpdaterDownload.h"

namespace norvane {

TransferOptions DownloadOptions(const TransferTimeouts& timeouts) {
    TransferOptions options;
    options.connectTimeout = timeouts.connect;
    options.stallTimeout = timeouts.stall;
    options.maxBodyBytes = kLargestDownloadBytes;
    options.lowSpeedBytesPerSecond = kSlowestBytesPerSecond;
    return options;
}

} // namespace norvane

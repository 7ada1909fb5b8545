#pragma once

#include "update/DownloadStatus.h"

#include <cstdint>
#include <string_view>

namespace norvane {

// The state of one download with a progress panel and the handler of its progress events.
class TDownload final {
public:
    TDownload();

    // Updates the panel of CurrentProgress: the gauge at every event, the status text when more than
    // Interval milliseconds have passed since the last update; then lets pending events run.
    void DownloadProgress(std::uint64_t progress, std::uint64_t progressMax, std::string_view statusText);

    std::uint32_t Interval = 500;
    // The first status update comes at the first event more than 100 ms after creation.
    std::uint32_t LastTick;
    std::uint64_t LastBytes = 0;
    // At most 19 entries.
    DownloadSamples Samples;
};

} // namespace norvane

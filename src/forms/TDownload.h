#pragma once

#include "platform/Clock.h"
#include "update/DownloadStatus.h"

#include <cstdint>
#include <string_view>

namespace norvane {

class DownloadProgressView;

// The state of one download with a progress panel and the handler of its progress events.
class TDownload final {
public:
    // `progress` is the panel this download shows on; `clock` paces the status updates.
    TDownload(DownloadProgressView& progress, TickClock clock);

    // Updates the panel: the gauge at every event, the status text when more than Interval
    // milliseconds have passed since the last update; then lets pending events run. False when
    // the program was asked to end meanwhile.
    bool DownloadProgress(std::uint64_t progress, std::uint64_t progressMax, std::string_view statusText);

    std::uint32_t Interval = 500;
    // The first status update comes at the first event more than 100 ms after creation.
    std::uint32_t LastTick;
    std::uint64_t LastBytes = 0;
    // At most 19 entries.
    DownloadSamples Samples;

private:
    DownloadProgressView& m_progress;
    TickClock m_clock;
};

} // namespace norvane

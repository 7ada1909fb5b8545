#include "forms/TDownload.h"

#include "forms/DownloadProgressView.h"

#include <utility>

namespace norvane {
namespace {

constexpr std::size_t MaxSamples = 19;

} // namespace

TDownload::TDownload(DownloadProgressView& progress, TickClock clock)
    : LastTick(clock() - 400), m_progress(progress), m_clock(std::move(clock)) {}

bool TDownload::DownloadProgress(std::uint64_t progress, std::uint64_t progressMax, std::string_view statusText) {
    const GaugeRange range = ScaleForGauge(progress, progressMax);
    m_progress.SetMaximum(range.maximum);
    m_progress.SetPosition(range.position);
    m_progress.BringToFront();
    const std::uint32_t now = m_clock();
    // The difference, not LastTick + Interval, so that the wrap of the tick count does not stop the updates.
    if (static_cast<std::uint32_t>(now - LastTick) > Interval) {
        // A count that went back (a new response after a redirect) starts again from zero.
        Samples.push_back(progress >= LastBytes ? progress - LastBytes : progress);
        while (Samples.size() > MaxSamples) {
            Samples.pop_front();
        }
        LastBytes = progress;
        LastTick = now;
        m_progress.SetStatusText(DownloadStatusText(statusText, progress, progressMax, AverageSpeed(Samples, Interval),
                                                    m_progress.GroupSeparator(), m_progress.DecimalSeparator()));
    }
    return m_progress.RunPendingEvents();
}

} // namespace norvane

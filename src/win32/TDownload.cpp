#include "win32/TDownload.h"

#include "win32/MessageLoop.h"
#include "win32/TProgress.h"
#include "win32/WideText.h"

#include <windows.h>

#include <string>
#include <utility>

namespace norvane {
namespace {

constexpr std::size_t MaxSamples = 19;

// The user's own separator of the locale (LOCALE_STHOUSAND, LOCALE_SDECIMAL), Windows-1250.
std::string LocaleSeparator(LCTYPE type, std::string_view fallback) {
    wchar_t text[8] = {};
    if (GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, type, text, 8) <= 1) {
        return std::string(fallback);
    }
    return Cp1250FromWide(text);
}

} // namespace

TDownload::TDownload(TProgress& progress, TickClock clock)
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
                                                    LocaleSeparator(LOCALE_STHOUSAND, " "),
                                                    LocaleSeparator(LOCALE_SDECIMAL, ",")));
    }
    return ProcessPendingMessages();
}

} // namespace norvane

#include "update/ui/Download.h"

#include "common/ui/QtText.h"
#include "platform/Clock.h"
#include "update/ui/DownloadFile.h"
#include "update/ui/Progress.h"

#include <QCoreApplication>
#include <QLocale>

namespace norvane {
namespace {

constexpr std::size_t MaxSamples = 19;

} // namespace

TDownload::TDownload() : LastTick(TickCount() - 400) {}

void TDownload::DownloadProgress(std::uint64_t progress, std::uint64_t progressMax, std::string_view statusText) {
    if (TProgress* const panel = CurrentProgress) {
        const GaugeRange range = ScaleForGauge(progress, progressMax);
        panel->SetMaximum(range.maximum);
        panel->SetPosition(range.position);
        panel->BringToFront();
    }

    const std::uint32_t now = TickCount();
    // The difference, not LastTick + Interval, so that the wrap of the tick count does not stop the updates.
    if (static_cast<std::uint32_t>(now - LastTick) > Interval) {
        // A count that went back (a new response after a redirect) starts again from zero.
        Samples.push_back(progress >= LastBytes ? progress - LastBytes : progress);
        while (Samples.size() > MaxSamples) {
            Samples.pop_front();
        }
        LastBytes = progress;
        LastTick = now;
        if (TProgress* const panel = CurrentProgress) {
            const QLocale locale = QLocale::system();
            panel->SetStatusText(DownloadStatusText(statusText, progress, progressMax, AverageSpeed(Samples, Interval),
                                                    ToCp1250(locale.groupSeparator()),
                                                    ToCp1250(locale.decimalPoint())));
        }
    }

    QCoreApplication::processEvents();
}

} // namespace norvane

/*
 * Computes the figures and text of a download progress display from plain numbers and keeps no
 * state between calls. The caller turns its byte samples into a speed with AverageSpeed and passes
 * that to DownloadStatusText, which derives the remaining time itself. ScaleForGauge stands apart
 * and fits the same two byte counts into an int gauge.
 */
#include "update/DownloadStatus.h"

#include "common/Cp1250Literal.h"
#include "common/TextRoutines.h"
#include "update/ShownServerText.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <numeric>

namespace norvane {
namespace {

std::string_view TrimBlanksAndControls(std::string_view text) {
    // Without the cast, a signed char would make Windows-1250 letters from 0x80 up negative, and
    // they would be trimmed as controls.
    const auto isBlankOrControl = [](char c) { return static_cast<unsigned char>(c) <= ' '; };
    while (!text.empty() && isBlankOrControl(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && isBlankOrControl(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

} // namespace

double AverageSpeed(const DownloadSamples& samples, std::uint32_t interval) {
    if (samples.empty() || interval == 0) {
        return 0;
    }
    const double sum = std::accumulate(samples.begin(), samples.end(), 0.0, [](double total, std::uint64_t sample) {
        return total + static_cast<double>(sample);
    });
    // Bytes become KB, then KB per sample, then KB per second: samples of 51200 and 102400 at 500
    // ms give 150 KB, 75 per sample and 150 KB/s.
    return sum / 1024 / static_cast<double>(samples.size()) * (1000.0 / interval);
}

std::optional<double> RemainingSeconds(std::uint64_t progress, std::uint64_t progressMax, double speed) {
    // Written as a negation so that a NaN speed is refused too; progress equal to the total passes
    // and gives 0 seconds.
    if (!(speed > 0) || progressMax == 0 || progress > progressMax) {
        return std::nullopt;
    }
    return static_cast<double>(progressMax - progress) / 1024 / speed;
}

std::string RemainingTimeText(double seconds) {
    // nearbyint rounds half-way values to the even neighbour under the default rounding mode.
    const bool minutes = seconds > 120;
    char buffer[64];
    // 150 seconds are 2.5 minutes and show as "2 m", 210 seconds are 3.5 and show as "4 m".
    std::snprintf(buffer, sizeof buffer, "%.0f %s", std::nearbyint(minutes ? seconds / 60 : seconds),
                  minutes ? "m" : "s");
    return buffer;
}

std::string DownloadStatusText(std::string_view eventText, std::uint64_t progress, std::uint64_t progressMax,
                               double speed, std::string_view groupSeparator, std::string_view decimalSeparator) {
    const auto number = [&](long double value) { return FormatNumber(value, groupSeparator, decimalSeparator); };
    // The address comes from the server, through a catalogue line or a redirect.
    std::string text = ShownServerText(TrimBlanksAndControls(eventText));
    text += "\r\r";
    // Without a total the percentage would divide by zero. The line break after this block is
    // added either way, so the speed keeps its line when this one is blank.
    if (progressMax != 0 && progress != 0) {
        const auto received = static_cast<long double>(progress);
        const auto total = static_cast<long double>(progressMax);
        text += "Stav: " + number(received / 1024) + " KB  /  " + number(total / 1024) + " KB    (" +
                number(received / total * 100) + "%)";
    }
    text += "\r";
    text += "Rýchlosť: "_cp;
    text += number(speed) + " KB/s";
    if (const auto seconds = RemainingSeconds(progress, progressMax, speed)) {
        text += "    (zostáva "_cp;
        text += RemainingTimeText(*seconds) + ")";
    }
    return text;
}

GaugeRange ScaleForGauge(std::uint64_t progress, std::uint64_t progressMax) {
    int shift = 0;
    // One shift serves both counts, which keeps their ratio: a 4 GiB total needs two steps and
    // becomes 1073741824.
    while ((progressMax >> shift) > static_cast<std::uint64_t>(INT_MAX)) {
        ++shift;
    }
    // Progress beyond the total is capped, so the position never exceeds the maximum.
    const std::uint64_t position = std::min(progress, progressMax);
    return {static_cast<int>(progressMax >> shift), static_cast<int>(position >> shift)};
}

} // namespace norvane

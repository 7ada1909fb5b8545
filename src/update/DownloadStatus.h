#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

// The figures of the download progress panel, apart from any transfer or widget.
namespace norvane {

// Bytes received between consecutive status updates, oldest first.
using DownloadSamples = std::deque<std::uint64_t>;

// KB per second, each sample taken to cover `interval` milliseconds; 0 without samples.
[[nodiscard]] double AverageSpeed(const DownloadSamples& samples, std::uint32_t interval);

// Seconds still to go at `speed` KB/s; none while the speed is 0, no total is known or the
// progress has passed the total, since no honest figure exists then.
[[nodiscard]] std::optional<double> RemainingSeconds(std::uint64_t progress, std::uint64_t progressMax, double speed);

// Whole seconds up to 120 ("120 s"), whole minutes above ("2 m"), half-way values to the even one.
[[nodiscard]] std::string RemainingTimeText(double seconds);

// The panel's status text (Windows-1250, lines separated by "\r"); the separators are the user's.
[[nodiscard]] std::string DownloadStatusText(std::string_view eventText, std::uint64_t progress,
                                             std::uint64_t progressMax, double speed, std::string_view groupSeparator,
                                             std::string_view decimalSeparator);

// A gauge counts in int: 64-bit counts scaled down together so that the maximum fits.
struct GaugeRange {
    int maximum = 0;
    int position = 0;
};
[[nodiscard]] GaugeRange ScaleForGauge(std::uint64_t progress, std::uint64_t progressMax);

} // namespace norvane

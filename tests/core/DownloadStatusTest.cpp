/*
 * Checks the text and figures shown while an update downloads, and the path the download is saved
 * to. The panel text is built from an address, byte counts and a speed, and is compared whole,
 * including its \r breaks. The average speed, remaining time and gauge range are also checked by
 * themselves against hand-computed values. The tests call free functions and share only constants,
 * so their order does not matter.
 */
#include "update/DownloadStatus.h"
#include "common/CodePage.h"
#include "platform/NativeText.h"
#include "update/DownloadTarget.h"
#include "update/ShownServerText.h"

#include <gtest/gtest.h>

#include <climits>

using namespace norvane;

namespace {

constexpr std::uint64_t KB = 1024;
constexpr std::uint64_t GB = KB * KB * KB;
// The preferred separator is a wide character on Windows, hence the cast to char.
const std::string kSeparator(1, static_cast<char>(std::filesystem::path::preferred_separator));

struct StatusCase {
    const char* name;
    std::uint64_t progress;
    std::uint64_t progressMax;
    // In KB per second: with 300 of 1024 KB received, a speed of 200 leaves 724 / 200 = 3.62 s,
    // shown as 4 s.
    double speed;
    const char* utf8Expected;
};

// Slovak number settings: grouping by a blank, decimal comma.
const StatusCase statusCases[] = {
    {"three samples of 100 KB", 300 * KB, 1024 * KB, 200,
     "http://h/setup.exe\r\rStav: 300,00 KB  /  1 024,00 KB    (29,30%)\rRýchlosť: 200,00 KB/s    (zostáva 4 s)"},
    {"no total", 50 * KB, 0, 100, "http://h/setup.exe\r\r\rRýchlosť: 100,00 KB/s"},
    {"nothing received yet", 0, 1024 * KB, 0, "http://h/setup.exe\r\r\rRýchlosť: 0,00 KB/s"},
    {"progress past the total", 2 * KB, 1 * KB, 1,
     "http://h/setup.exe\r\rStav: 2,00 KB  /  1,00 KB    (200,00%)\rRýchlosť: 1,00 KB/s"},
    {"beyond 4 GB", 3 * GB, 6 * GB, 1024,
     "http://h/setup.exe\r\rStav: 3 145 728,00 KB  /  6 291 456,00 KB    (50,00%)\rRýchlosť: 1 024,00 KB/s    "
     "(zostáva 51 m)"},
};

} // namespace

TEST(DownloadStatusText, SlovakNumberSettings) {
    for (const auto& c : statusCases) {
        SCOPED_TRACE(c.name);
        const std::string text =
            DownloadStatusText(" \thttp://h/setup.exe\r\n", c.progress, c.progressMax, c.speed, " ", ",");
        // The panel text is in code page 1250, so it is converted before it is compared with the
        // UTF-8 table.
        EXPECT_EQ(cp1250::ToUtf8(text), c.utf8Expected);
    }
}

// The address comes from the server: however long, the panel shows its bounded start.
TEST(DownloadStatusText, AnAddressBeyondTheBoundIsCut) {
    const std::string address = "http://h/" + std::string(1'000'000, 'u');
    const std::string text = DownloadStatusText(address, 0, 0, 0, " ", ",");
    EXPECT_EQ(text.substr(0, text.find('\r')), address.substr(0, kLongestShownServerText - 1) + kEllipsis);
}

TEST(DownloadStatusText, AverageSpeedCountsEverySampleAsOneInterval) {
    EXPECT_EQ(AverageSpeed({}, 500), 0);
    EXPECT_DOUBLE_EQ(AverageSpeed({100 * KB, 100 * KB, 100 * KB}, 500), 200);
    // A sample of zero still takes up its interval: 300 KB over 2 x 500 ms is 300 KB/s.
    EXPECT_DOUBLE_EQ(AverageSpeed({0, 300 * KB}, 500), 300);
    EXPECT_DOUBLE_EQ(AverageSpeed({KB}, 1000), 1);
    // 724 KB left at 200 KB/s: 3.62 s.
    EXPECT_DOUBLE_EQ(RemainingSeconds(300 * KB, 1024 * KB, 200).value(), 3.62);
}

TEST(DownloadStatusText, RemainingTimeRoundsHalfToEven) {
    const struct {
        double seconds;
        const char* text;
    } cases[] = {{0, "0 s"},   {2.5, "2 s"}, {3.5, "4 s"}, {3.62, "4 s"},          {120, "120 s"},
                 {121, "2 m"}, {150, "2 m"}, {210, "4 m"}, {1e12, "16666666667 m"}};
    for (const auto& c : cases) {
        // Up to 120 s the text is in seconds, above that in minutes: 150 s is 2.5 and gives 2 m,
        // 210 s is 3.5 and gives 4 m.
        EXPECT_EQ(RemainingTimeText(c.seconds), c.text) << c.seconds;
    }
}

TEST(DownloadStatusText, GaugeRangeFitsIntForHugeTransfers) {
    EXPECT_EQ(ScaleForGauge(50, 100).maximum, 100);
    EXPECT_EQ(ScaleForGauge(50, 100).position, 50);
    // Progress past the total stops at the maximum, and a total of zero gives an empty range.
    EXPECT_EQ(ScaleForGauge(150, 100).position, 100);
    EXPECT_EQ(ScaleForGauge(150, 0).maximum, 0);
    EXPECT_EQ(ScaleForGauge(150, 0).position, 0);

    // 5 GB is more than INT_MAX, so the range has to be scaled down. Half way must stay exactly
    // half way, and the maximum must keep more than half of the int range.
    const GaugeRange huge = ScaleForGauge(5 * GB / 2, 5 * GB);
    EXPECT_GT(huge.maximum, INT_MAX / 2);
    EXPECT_EQ(huge.position * 2, huge.maximum);
}

TEST(DownloadTargetPath, FolderGetsSeparatorAndNameComesFromAddress) {
    const struct {
        const char* url;
        const char* folder;
        const char* fileName;
        const char* expected; // after the folder and its one separator
    } cases[] = {
        {"http://h/dl/setup.exe", "/tmp/f", "", "setup.exe"},
        {"http://h/dl/setup.exe", "/tmp/f/", "", "setup.exe"},
        {"http://h/dl/setup.exe", "/tmp/f", "VelnorUPD.exe", "VelnorUPD.exe"},
        {"http://h/dl\\win\\tool.exe", "/tmp/f", "", "tool.exe"},
        {"http://h:8080", "/tmp/f", "", "8080"},
        {"setup.exe", "/tmp/f", "", "setup.exe"},
        {"http://h/dl/", "/tmp/f", "", ""}, // the folder itself
    };
    for (const auto& c : cases) {
        // The expected path has one separator after the folder, whether or not the folder was
        // given with its own.
        const std::string folder = std::string(c.folder).ends_with('/') ? c.folder : c.folder + kSeparator;
        EXPECT_EQ(PathUtf8(DownloadTargetPath(c.url, c.folder, c.fileName)), folder + c.expected)
            << c.url << " " << c.fileName;
    }
}

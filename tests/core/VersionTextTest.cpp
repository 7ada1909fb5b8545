/*
 * Checks how a product version is read out of a Windows PE image and spelled as text. The first
 * tests give FileVersionText fixture files, one of them rebuilt so that its version lies far from
 * the start. The last one works in memory: it cuts a good image at each length, damages copies of
 * it, and holds the answers of ReadProductVersion against SpelledVersions, a plain scan for the
 * signature. A broken image may give nothing, but not a made-up version.
 */
#include "common/VersionText.h"
#include "platform/ExecutableVersion.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <span>
#include <utility>
#include <vector>

using namespace norvane;
using norvane::test::Fixture;

TEST(FileVersionText, ReadsPeProductVersion) {
    const struct {
        const char* file;
        const char* withBuild;
        const char* withoutBuild;
    } cases[] = {
        {"pe/version-1.0.0.31.exe", "1.00 (build 31)", "1.00"},
        {"pe/version-2.1.12.7.exe", "2.112 (build 7)", "2.112"},
        {"pe/version-1.2.10.5.exe", "1.210 (build 5)", "1.210"},
        {"pe/no-version.exe", "", ""},
        {"pe/truncated.exe", "", ""},
        {"pe/not-executable.txt", "", ""},
        {"pe/missing.exe", "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FileVersionText(Fixture(c.file), true), c.withBuild) << c.file;
        EXPECT_EQ(FileVersionText(Fixture(c.file), false), c.withoutBuild) << c.file;
    }
}

// A version resource that lies past the head the reader takes first is still found.
TEST(FileVersionText, ReadsAPeVersionThatLiesFarIntoTheFile) {
    std::string image = test::ReadFileBytes(Fixture("pe/version-1.2.10.5.exe"));
    const auto u16 = [&image](std::size_t at) {
        return std::uint16_t(std::uint8_t(image[at]) | std::uint8_t(image[at + 1]) << 8);
    };
    const std::size_t coff = std::uint8_t(image[0x3C]) | std::uint8_t(image[0x3D]) << 8;
    // The 4 bytes of the PE signature and 20 of file header come before the optional header, whose
    // size is the field at 20. The section table follows it.
    const std::size_t sections = coff + 24 + u16(coff + 20);
    constexpr std::uint32_t kShift = 256 * 1024;
    std::size_t firstRaw = image.size();
    for (std::size_t i = 0; i < u16(coff + 6); ++i) {
        // A section header takes 40 bytes and holds the file offset of its data at 20. The lowest
        // offset is noted before the shift, because the zeros go in there, and each section then
        // lies kShift further on.
        const std::size_t field = sections + 40 * i + 20;
        std::uint32_t raw = 0;
        std::memcpy(&raw, image.data() + field, 4);
        firstRaw = std::min<std::size_t>(firstRaw, raw);
        raw += kShift;
        std::memcpy(image.data() + field, &raw, 4);
    }
    image.insert(firstRaw, std::string(kShift, '\0'));
    const test::TempDir dir;
    test::WriteFileBytes(dir / "far.exe", image);
    EXPECT_EQ(FileVersionText(dir / "far.exe", true), "1.210 (build 5)");
}

#ifdef NORVANE_EXE
TEST(FileVersionText, ReadsTheVersionNoteOfOurOwnExecutable) {
    EXPECT_EQ(FileVersionText(NORVANE_EXE, true), "1.00 (build 31)");
}
#endif

namespace {

// The product versions that follow a VS_FIXEDFILEINFO signature anywhere in `bytes`: all a reader
// may report, since it must not invent one.
std::vector<std::pair<std::uint32_t, std::uint32_t>> SpelledVersions(std::span<const std::uint8_t> bytes) {
    const auto u32 = [&](std::size_t at) {
        return static_cast<std::uint32_t>(bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 |
                                          static_cast<std::uint32_t>(bytes[at + 3]) << 24);
    };
    std::vector<std::pair<std::uint32_t, std::uint32_t>> versions;
    // The sum on the left keeps the last read, 4 bytes from at + 20, inside the span. It also
    // holds for inputs shorter than 24 bytes, where size() - 24 would wrap.
    for (std::size_t at = 0; at + 24 <= bytes.size(); ++at) {
        if (u32(at) == 0xFEEF04BD) {
            versions.emplace_back(u32(at + 16), u32(at + 20));
        }
    }
    return versions;
}

} // namespace

TEST(FileVersionText, TruncatedOrDamagedFilesReadNothingOrAVersionTheyHold) {
    const std::string good = test::ReadFileBytes(Fixture("pe/version-1.0.0.31.exe"));
    const std::vector<std::uint8_t> bytes(good.begin(), good.end());
    const auto spelled = SpelledVersions(bytes);
    ASSERT_EQ(spelled.size(), 1U);
    const std::pair<std::uint32_t, std::uint32_t> whole{0x00010000, 0x0000001F};
    ASSERT_EQ(spelled[0], whole);

    // A prefix without the whole fixed file info reads nothing; a longer one nothing or the version.
    const std::size_t fixedInfoEnd = good.find("\xBD\x04\xEF\xFE") + 24;
    for (std::size_t length = 0; length <= bytes.size(); ++length) {
        const auto version = ReadProductVersion(std::span<const std::uint8_t>(bytes.data(), length));
        if (length < fixedInfoEnd) {
            EXPECT_FALSE(version) << length << " bytes";
        } else if (version) {
            EXPECT_EQ(std::pair(version->mostSignificant, version->leastSignificant), whole) << length << " bytes";
        }
    }
    // The loop would also pass a reader that never finds anything, so the whole file must give its
    // version.
    const auto version = ReadProductVersion(std::span<const std::uint8_t>(bytes));
    ASSERT_TRUE(version);
    EXPECT_EQ(std::pair(version->mostSignificant, version->leastSignificant), whole);

    // The fixed seed repeats the same damage on each run, so a failing round can be found again by
    // its number.
    std::mt19937 random(7);
    for (int round = 0; round < 2000; ++round) {
        auto damaged = bytes;
        for (int i = 0; i < 8; ++i) {
            damaged[random() % damaged.size()] = static_cast<std::uint8_t>(random());
        }
        if (const auto read = ReadProductVersion(std::span<const std::uint8_t>(damaged))) {
            // Searched again because the damage may hit the version itself: if 0x1F becomes 0x20,
            // build 32 is the right answer.
            const auto candidates = SpelledVersions(damaged);
            EXPECT_NE(std::find(candidates.begin(), candidates.end(),
                                std::pair(read->mostSignificant, read->leastSignificant)),
                      candidates.end())
                << "round " << round;
        }
    }
}

#include "common/VersionText.h"
#include "platform/ExecutableVersion.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <random>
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

#ifdef NORVANE_EXE
TEST(FileVersionText, ReadsTheVersionNoteOfOurOwnExecutable) {
    EXPECT_EQ(FileVersionText(NORVANE_EXE, true), "1.00 (build 31)");
}
#endif

TEST(FileVersionText, SurvivesEveryTruncationAndRandomDamage) {
    const std::string good = test::ReadFileBytes(Fixture("pe/version-1.0.0.31.exe"));
    std::vector<std::uint8_t> bytes(good.begin(), good.end());
    for (std::size_t length = 0; length <= bytes.size(); ++length) {
        (void)ReadProductVersion(std::span<const std::uint8_t>(bytes.data(), length));
    }
    std::mt19937 random(7);
    for (int round = 0; round < 2000; ++round) {
        auto damaged = bytes;
        for (int i = 0; i < 8; ++i) {
            damaged[random() % damaged.size()] = static_cast<std::uint8_t>(random());
        }
        (void)ReadProductVersion(std::span<const std::uint8_t>(damaged));
    }
}

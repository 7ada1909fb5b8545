/*
 * Checks the window placement and the two options as they are stored in the settings file on disk.
 * The fixture gives each test its own folder. Tests either put raw bytes there and read them
 * through SettingsFile, or write through it and compare the exact bytes of the file.
 */
#include "store/SettingsFile.h"
#include "common/Error.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

using namespace norvane;
using norvane::test::ReadFileBytes;
using norvane::test::WriteFileBytes;

namespace {

// Four different numbers, so that a mix-up of two fields shows.
constexpr WindowPlacement kDefaults{.top = 100, .left = 200, .height = 496, .width = 486, .state = kStateNormal};

class SettingsFileTest : public testing::Test {
protected:
    // Writing does not create the Data folder, as the last test shows, so it has to exist first.
    SettingsFileTest() { std::filesystem::create_directory(m_dir / "Data"); }

    // Each call makes a new object, so nothing a SettingsFile holds in memory can carry over from
    // a write to the next read.
    [[nodiscard]] SettingsFile Settings() const { return SettingsFile(SettingsFilePath(m_dir.Path())); }
    [[nodiscard]] std::string Bytes() const { return ReadFileBytes(SettingsFilePath(m_dir.Path())); }
    void Prepare(std::string_view bytes) const { WriteFileBytes(SettingsFilePath(m_dir.Path()), bytes); }

    test::TempDir m_dir;
};

void ExpectPlacement(const WindowPlacement& actual, const WindowPlacement& expected) {
    EXPECT_EQ(actual.top, expected.top);
    EXPECT_EQ(actual.left, expected.left);
    EXPECT_EQ(actual.height, expected.height);
    EXPECT_EQ(actual.width, expected.width);
    EXPECT_EQ(actual.state, expected.state);
}

TEST_F(SettingsFileTest, MissingFileGivesEveryDefault) {
    EXPECT_TRUE(Settings().ReadCheckUpdOnRun());
    EXPECT_TRUE(Settings().ReadRememberPosSize());
    EXPECT_EQ(Settings().ReadWindowState(), kStateNormal);
    ExpectPlacement(Settings().ReadWindowGeometry(kDefaults), kDefaults);
    // Reading must not create the file.
    EXPECT_FALSE(std::filesystem::exists(Settings().File()));
}

TEST_F(SettingsFileTest, KeysInTheirOrderAndOtherLinesCarriedAlong) {
    Settings().WriteWindowPlacement({.top = 10, .left = -20, .height = 496, .width = 486, .state = kStateMaximized});
    EXPECT_EQ(Bytes(), "[Form]\r\ntop=10\r\nleft=-20\r\nheight=496\r\nwidth=486\r\nstate=2\r\n\r\n");

    Settings().WriteOptions(false, true);
    EXPECT_EQ(Bytes(), "[Form]\r\ntop=10\r\nleft=-20\r\nheight=496\r\nwidth=486\r\nstate=2\r\n\r\n"
                       "[Main]\r\nCheckUpdOnRun=0\r\nRememberPosSize=1\r\n\r\n");

    // Keys already there are found in any case and keep their spelling and place; missing ones are
    // added after the section's other lines. So STATE stays ahead of top, and Own and [Other]
    // survive both writes.
    Prepare("[MAIN]\r\nrememberpossize=0\r\nOwn=x\r\n[Other]\r\nk=v\r\n[FORM]\r\nSTATE=0\r\n");
    Settings().WriteWindowPlacement({.top = 1, .left = 2, .height = 3, .width = 4, .state = kStateMinimized});
    Settings().WriteOptions(true, false);
    EXPECT_EQ(Bytes(), "[MAIN]\r\nrememberpossize=0\r\nOwn=x\r\nCheckUpdOnRun=1\r\n\r\n[Other]\r\nk=v\r\n\r\n"
                       "[FORM]\r\nSTATE=0\r\ntop=1\r\nleft=2\r\nheight=3\r\nwidth=4\r\n\r\n");
    EXPECT_TRUE(Settings().ReadCheckUpdOnRun());
    EXPECT_FALSE(Settings().ReadRememberPosSize());
    EXPECT_EQ(Settings().ReadWindowState(), kStateMinimized);
    // The geometry comes back with kStateNormal although the file says minimized; the stored state
    // is read through ReadWindowState alone.
    ExpectPlacement(Settings().ReadWindowGeometry(kDefaults), {1, 2, 3, 4, kStateNormal});
}

TEST_F(SettingsFileTest, ValuesThatAreNotNumbersGiveTheCallersDefault) {
    // Each field falls back on its own: top=abc takes 100 from the defaults, while $10 gives 16
    // and 0x200 gives 512. A number is not checked for range, so -20 and state 5 come back as they
    // are.
    Prepare("[Form]\r\ntop=abc\r\nleft=$10\r\nheight= -20 \r\nwidth=0x200\r\nstate=5\r\n"
            "[Main]\r\nCheckUpdOnRun=abc\r\nRememberPosSize=0x0\r\n");
    ExpectPlacement(Settings().ReadWindowGeometry(kDefaults), {100, 16, -20, 512, kStateNormal});
    EXPECT_EQ(Settings().ReadWindowState(), 5);
    EXPECT_TRUE(Settings().ReadCheckUpdOnRun());
    EXPECT_FALSE(Settings().ReadRememberPosSize());
}

// "abc" and "" count as on because they are no numbers and the default is on, not because they
// differ from zero.
TEST_F(SettingsFileTest, OptionsAreNumbersWithZeroForOffAndAnyOtherForOn) {
    const struct {
        const char* value;
        bool on;
    } cases[] = {{"0", false}, {" 0 ", false}, {"0x0", false}, {"$0", false}, {"1", true},
                 {"2", true},  {"-1", true},   {"$FF", true},  {"abc", true}, {"", true}};
    for (const auto& c : cases) {
        Prepare(std::string("[Main]\r\nCheckUpdOnRun=") + c.value + "\r\nRememberPosSize=" + c.value + "\r\n");
        EXPECT_EQ(Settings().ReadCheckUpdOnRun(), c.on) << '"' << c.value << '"';
        EXPECT_EQ(Settings().ReadRememberPosSize(), c.on) << '"' << c.value << '"';
    }
}

// Without the folder a read still gives the default, while a write throws an Error whose message
// holds the full path in quotes.
TEST_F(SettingsFileTest, WriteWithoutDataFolderNamesTheFile) {
    std::filesystem::remove(m_dir / "Data");
    EXPECT_TRUE(Settings().ReadRememberPosSize());
    try {
        Settings().WriteOptions(true, true);
        FAIL() << "no error";
    } catch (const Error& error) {
        EXPECT_NE(std::string(error.what()).find('"' + SettingsFilePath(m_dir.Path()).string() + '"'),
                  std::string::npos);
    }
}

} // namespace

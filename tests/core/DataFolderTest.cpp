/*
 * Checks where the program keeps its data and how that folder is created. ChooseDataHome compares
 * the program folder with the installed one and picks either a per-user folder under the XDG data
 * root or the program folder itself. CreateDataFolder then makes the folder, with rules that
 * depend on the perUser flag. The XDG and permission tests are built on non-Windows systems only.
 */
#include "store/DataFolder.h"
#include "platform/UserFolders.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#if !defined(_WIN32)
#include <sys/stat.h>
#endif

#include <cstdlib>
#include <optional>
#include <string>

using namespace norvane;
namespace fs = std::filesystem;

namespace {

#if !defined(_WIN32)
TEST(DataFolderTest, UserDataRootFollowsTheXdgRules) {
    // An absolute XDG value wins even without a home. An empty or relative one falls back to
    // .local/share under the home, which must be absolute too: "home/eva" gives no root at all.
    const struct {
        const char* xdgDataHome;
        const char* home;
        std::optional<fs::path> expected;
    } cases[] = {
        {"/srv/data", "/home/eva", fs::path("/srv/data")},
        {"", "/home/eva", fs::path("/home/eva/.local/share")},
        {"data", "/home/eva", fs::path("/home/eva/.local/share")}, // relative: no valid setting
        {"/srv/data", "", fs::path("/srv/data")},
        {"", "", std::nullopt},
        {"", "home/eva", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(XdgDataRoot(c.xdgDataHome, c.home), c.expected) << c.xdgDataHome << " | " << c.home;
    }
}

TEST(DataFolderTest, TheInstalledProgramFolderIsNeverWrittenWhoeverMayWriteIt) {
    test::TempDir dir;
    fs::create_directories(dir / "opt" / "norvane");
    fs::create_directory_symlink(dir / "opt" / "norvane", dir / "link");
    const char* previous = std::getenv("XDG_DATA_HOME");
    // Copied at once, because the setenv call below may invalidate the pointer that getenv
    // returned.
    const std::string kept = previous != nullptr ? previous : "";
    setenv("XDG_DATA_HOME", (dir / "xdg").c_str(), 1);
    const struct {
        fs::path program;
        fs::path installed;
        bool perUser;
    } cases[] = {
        {dir / "opt" / "norvane", dir / "opt" / "norvane", true},
        {dir / "link", dir / "opt" / "norvane", true}, // the same folder by another name
        {dir / "opt" / "norvane", dir / "usr" / "libexec" / "norvane", false},
        {dir / "opt" / "norvane", fs::path(), false},
    };
    // The checks in this loop are EXPECTs, so a mismatch does not return early and skip restoring
    // the environment.
    for (const auto& c : cases) {
        const DataHome home = ChooseDataHome(c.program, c.installed);
        EXPECT_EQ(home.perUser, c.perUser) << c.program << " | " << c.installed;
        EXPECT_EQ(home.folder, c.perUser ? dir / "xdg" / "Norvane" : c.program);
    }
    if (previous != nullptr) {
        setenv("XDG_DATA_HOME", kept.c_str(), 1);
    } else {
        // An unset variable is restored as unset, not as an empty string.
        unsetenv("XDG_DATA_HOME");
    }
}

TEST(DataFolderTest, PerUserFolderIsCreatedWithEveryMissingLevelForTheUserAlone) {
    test::TempDir dir;
    // Under umask 022 a plainly created folder would be open to others for reading, so owner-only
    // rights below must come from CreateDataFolder. The mask is process-wide and is put back after
    // the call.
    const mode_t previous = ::umask(022);
    // Rights that differ from owner-only, so a change to this existing level would show at the
    // end.
    fs::permissions(dir.Path(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
    const DataHome home{dir / "share" / "Norvane", true};
    CreateDataFolder(home);
    ::umask(previous);

    ASSERT_TRUE(fs::is_directory(home.DataFolder()));
    for (const fs::path& level : {dir / "share", home.folder, home.DataFolder()}) {
        EXPECT_EQ(fs::status(level).permissions(), fs::perms::owner_all) << level;
    }
    // A level that was there keeps its rights.
    EXPECT_EQ(fs::status(dir.Path()).permissions(),
              fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
}

#endif

TEST(DataFolderTest, PortableDataFolderIsCreatedOneLevelOnly) {
    test::TempDir dir;
    CreateDataFolder({dir.Path(), false});
    EXPECT_TRUE(fs::is_directory(dir / "Data"));
    // A program folder that is gone is not made anew.
    CreateDataFolder({dir / "gone", false});
    // The call must also return normally, since an exception would fail the test.
    EXPECT_FALSE(fs::exists(dir / "gone"));
}

} // namespace

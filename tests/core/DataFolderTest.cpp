/*
 * Checks where the program keeps its data, in its own folder or per user, and how that folder is
 * then created. ChooseDataHome makes the decision and CreateDataFolder acts on the DataHome it
 * returns; the tests drive them separately with real folders in a TempDir. Several tests change
 * state of the whole process, such as the umask or XDG_DATA_HOME, and put it back before they end.
 * The read-only case needs a mount of its own when run as root, so it decides in a child process.
 */
#include "store/DataFolder.h"
#include "platform/NativeText.h"
#include "platform/UserFolders.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#if !defined(_WIN32)
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>

using namespace norvane;
namespace fs = std::filesystem;

namespace {

// Directory order is unspecified, so names are sorted before they are compared with a list.
[[nodiscard]] std::vector<std::string> SortedNames(const fs::path& folder) {
    std::vector<std::string> names = test::FolderNames(folder);
    std::sort(names.begin(), names.end());
    return names;
}

#if !defined(_WIN32)
// An empty or relative XDG_DATA_HOME falls back to the home folder, and a relative home counts as
// none: "" with "home/eva" gives no root.
TEST(DataFolderTest, UserDataRootFollowsTheXdgRules) {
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
    // The test's user can write this folder, so rights cannot be what sends the data elsewhere;
    // the match with the installed path must be.
    fs::create_directories(dir / "opt" / "norvane");
    fs::create_directory_symlink(dir / "opt" / "norvane", dir / "link");
    const char* previous = std::getenv("XDG_DATA_HOME");
    // Copied, because the setenv below may invalidate the pointer that getenv returned.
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
    // For the link, program and installed differ as paths but lead to one folder, so the data goes
    // to xdg/Norvane. In the last two rows the installed path is another folder or empty, and the
    // program folder itself is kept.
    for (const auto& c : cases) {
        const DataHome home = ChooseDataHome(c.program, c.installed);
        EXPECT_EQ(home.perUser, c.perUser) << c.program << " | " << c.installed;
        EXPECT_EQ(home.folder, c.perUser ? dir / "xdg" / "Norvane" : c.program);
    }
    // An unset variable and an empty one are different states, so each is restored as it was.
    if (previous != nullptr) {
        setenv("XDG_DATA_HOME", kept.c_str(), 1);
    } else {
        unsetenv("XDG_DATA_HOME");
    }
}

TEST(DataFolderTest, PerUserFolderIsCreatedWithEveryMissingLevelForTheUserAlone) {
    test::TempDir dir;
    // With this umask a folder made with default rights would come out as 0755, which the check
    // for owner-only rights would catch.
    const mode_t previous = ::umask(022);
    // 0750 differs from the 0700 expected of new levels, so a change to the existing folder would
    // show.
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

// Where "Data" or a file in it cannot really be created, whatever the program folder's rights read,
// the data lives per user. The trial leaves no file behind.
TEST(DataFolderTest, AProgramFolderWhereDataCannotBeCreatedKeepsItsDataPerUser) {
    // Asserted because the per-user rows dereference it for the expected folder.
    const auto user = UserDataRoot();
    ASSERT_TRUE(user);
    const struct {
        const char* name;
        void (*prepare)(const fs::path& program);
        bool perUser;
        std::vector<std::string> dataAfter; // what "Data" holds after the decision
    } cases[] = {
        {"nothing there yet", [](const fs::path&) {}, false, {}},
        {"its Data",
         [](const fs::path& program) {
             fs::create_directory(program / "Data");
             test::WriteFileBytes(program / "Data" / "items.vns", "[A]\r\n");
         },
         false,
         {"items.vns"}},
        {"a file named Data", [](const fs::path& program) { test::WriteFileBytes(program / "Data", "x"); }, true, {}},
    };
    for (const auto& c : cases) {
        test::TempDir dir;
        // The name has a letter outside ASCII, so the trial must also work on such a path.
        const fs::path program = dir.Path() / PathFromUtf8("Stiahnut\xC3\xA9");
        fs::create_directory(program);
        c.prepare(program);
        const DataHome home = ChooseDataHome(program, fs::path());
        EXPECT_EQ(home.perUser, c.perUser) << c.name;
        EXPECT_EQ(home.folder, c.perUser ? *user / "Norvane" : program) << c.name;
        // Holds for the first row too, where nothing was prepared: the decision itself creates
        // "Data" and leaves it there.
        EXPECT_EQ(SortedNames(program), std::vector<std::string>{"Data"}) << c.name;
        if (c.perUser) {
            // The file that blocks the folder must survive with its contents.
            EXPECT_EQ(test::ReadFileBytes(program / "Data"), "x") << c.name;
        } else {
            EXPECT_EQ(SortedNames(program / "Data"), c.dataAfter) << c.name;
        }
    }
}

#if !defined(_WIN32)
// The decision in a child process in which "Data" is mounted read-only (as root) or may not be
// written (as anyone else): its answer is the child's exit status, 1 for per user.
int PerUserWithDataReadOnly(const fs::path& program) {
    const fs::path data = program / "Data";
    // Rights do not stop root from writing, so taking them away works for other users alone.
    if (::geteuid() != 0) {
        fs::permissions(data, fs::perms::owner_read | fs::perms::owner_exec);
        const bool perUser = ChooseDataHome(program, fs::path()).perUser;
        // Write permission comes back before returning, so that entries in the folder can be
        // created and removed again.
        fs::permissions(data, fs::perms::owner_all);
        return perUser ? 1 : 0;
    }
    // The mounts are made in a child so that the test's own process keeps its view of the file
    // system.
    const pid_t child = ::fork();
    if (child == 0) {
        // The order matters: a private namespace first, then private propagation so nothing
        // reaches the parent's mounts, then a bind of the folder onto itself, because only a mount
        // point can be remounted read-only. The first step that fails ends the chain and gives
        // status 2. _exit skips the destructors and exit handlers inherited from the test.
        const bool mounted = ::unshare(CLONE_NEWNS) == 0 &&
                             ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
                             ::mount(data.c_str(), data.c_str(), nullptr, MS_BIND, nullptr) == 0 &&
                             ::mount(nullptr, data.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) == 0;
        ::_exit(!mounted ? 2 : ChooseDataHome(program, fs::path()).perUser ? 1 : 0);
    }
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status)) {
        return -1;
    }
    return WEXITSTATUS(status);
}

TEST(DataFolderTest, AReadOnlyDataFolderInAWritableProgramFolderKeepsItsDataPerUser) {
    test::TempDir dir;
    fs::create_directories(dir / "Data");
    // Shows that the program folder itself is writable, so the answer must come from "Data".
    ASSERT_TRUE(CanCreateFilesIn(dir.Path()));
    const int perUser = PerUserWithDataReadOnly(dir.Path());
    // Status 2 means the mounts could not be set up, which says nothing about the decision. A
    // result of -1 is not skipped and fails below.
    if (perUser == 2) {
        GTEST_SKIP() << "no mount namespace for a read-only Data";
    }
    EXPECT_EQ(perUser, 1);
    EXPECT_TRUE(SortedNames(dir / "Data").empty());
}
#endif

// The second call must also return without throwing, as an exception would fail the test.
TEST(DataFolderTest, PortableDataFolderIsCreatedOneLevelOnly) {
    test::TempDir dir;
    CreateDataFolder({dir.Path(), false});
    EXPECT_TRUE(fs::is_directory(dir / "Data"));
    // A program folder that is gone is not made anew.
    CreateDataFolder({dir / "gone", false});
    EXPECT_FALSE(fs::exists(dir / "gone"));
}

} // namespace

/*
 * Checks how a file is opened under a size limit and then held, so that what was read can be tied
 * to what the path names later. Opening gives either a held file or a refusal with its reason and,
 * for a permission fault, the place of the fault. On POSIX systems the tests cover type, size,
 * mode and owner of the file and its folders, then changes made after the read, which IsUnchanged
 * must notice. On Windows they check instead that the open handle keeps others from changing the
 * file at all.
 */
#include "platform/HeldFile.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#if !defined(_WIN32)
#include <sys/stat.h>
#include <unistd.h>
#else
#include "platform/AtomicFile.h"

#include <windows.h>
#endif

#include <functional>
#include <string>

using namespace norvane;
using namespace norvane::test;
namespace fs = std::filesystem;

namespace {

// The limit is inclusive: a file of 1024 bytes opens, one of 1025 is refused as TooLarge.
constexpr std::uint64_t kMax = 1024;

// A file in a folder of its own, both with modes that do not depend on the umask.
class HeldFileTest : public testing::Test {
protected:
    // The folder has to exist before the file is written into it. Its mode is set explicitly,
    // because a umask that leaves group write on would make every open fail with WritableByOthers.
    HeldFileTest() {
        fs::create_directory(Folder());
        fs::permissions(Folder(), fs::perms(0755));
        Write(File(), "MZ the bytes");
    }

    [[nodiscard]] fs::path Folder() const { return m_dir / "Data"; }
    [[nodiscard]] fs::path File() const { return Folder() / "VelnorUPD.exe"; }

    // Sets the mode after each write, so that a newly created file is writable by its owner alone.
    // Tests that need another mode change it afterwards.
    static void Write(const fs::path& file, std::string_view bytes) {
        WriteFileBytes(file, bytes);
        fs::permissions(file, fs::perms(0644));
    }

    TempDir m_dir;
};

TEST_F(HeldFileTest, ReadsTheFileWholeThroughTheDescriptorItHolds) {
    const auto held = HeldFile::Open(File(), kMax);
    ASSERT_TRUE(held.file);
    // The held path is the canonical one, so it is compared with the canonical form: the temporary
    // folder may itself be reached through a link.
    EXPECT_EQ(held.file->Path(), fs::canonical(File()));
    const std::string bytes(held.file->Bytes().begin(), held.file->Bytes().end());
    EXPECT_EQ(bytes, "MZ the bytes");
    EXPECT_TRUE(held.file->IsUnchanged());

    // The boundary case: a file of exactly kMax bytes is still accepted.
    Write(Folder() / "exactly", std::string(kMax, 'x'));
    EXPECT_TRUE(HeldFile::Open(Folder() / "exactly", kMax).file);
}

#if !defined(_WIN32)
TEST_F(HeldFileTest, RefusesWhatIsNotASafeRegularFile) {
    const struct {
        const char* name;
        // Spoils the good file or its folder just before the open; each case brings in a single
        // fault, so the expected refusal has only one possible cause.
        std::function<void(const fs::path& file, const fs::path& folder)> make;
        HeldFile::Refusal refusal;
        int faultAt; // for WritableByOthers: 0 the file, 1 its folder, 2 the folder above
    } cases[] = {
        {"missing", [](const fs::path& file, const fs::path&) { fs::remove(file); }, HeldFile::Refusal::Missing, 0},
        {"a link to a good file",
         [](const fs::path& file, const fs::path& folder) {
             fs::rename(file, folder / "real.exe");
             fs::create_symlink(folder / "real.exe", file);
         },
         HeldFile::Refusal::NotARegularFile, 0},
        {"a pipe, which must not block",
         [](const fs::path& file, const fs::path&) {
             fs::remove(file);
             // Opening a pipe for reading normally waits until a writer appears. Nobody writes to
             // this one, so an open that waits would hang the test instead of failing it.
             ASSERT_EQ(::mkfifo(file.c_str(), 0644), 0);
         },
         HeldFile::Refusal::NotARegularFile, 0},
        {"a folder",
         [](const fs::path& file, const fs::path&) {
             fs::remove(file);
             fs::create_directory(file);
         },
         HeldFile::Refusal::NotARegularFile, 0},
        {"too large", [](const fs::path& file, const fs::path&) { Write(file, std::string(kMax + 1, 'x')); },
         HeldFile::Refusal::TooLarge, 0},
        {"group-writable file", [](const fs::path& file, const fs::path&) { fs::permissions(file, fs::perms(0664)); },
         HeldFile::Refusal::WritableByOthers, 0},
        {"world-writable file", [](const fs::path& file, const fs::path&) { fs::permissions(file, fs::perms(0646)); },
         HeldFile::Refusal::WritableByOthers, 0},
        {"world-writable folder",
         [](const fs::path&, const fs::path& folder) { fs::permissions(folder, fs::perms(0777)); },
         HeldFile::Refusal::WritableByOthers, 1},
        {"group-writable folder above",
         [](const fs::path&, const fs::path& folder) { fs::permissions(folder.parent_path(), fs::perms(0770)); },
         HeldFile::Refusal::WritableByOthers, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a new temporary folder, because some of them loosen the mode of "Data" or
        // of the folder above it, and that would spoil the cases that follow.
        TempDir dir;
        const fs::path folder = dir / "Data";
        fs::create_directory(folder);
        fs::permissions(folder, fs::perms(0755));
        const fs::path file = folder / "VelnorUPD.exe";
        Write(file, "MZ the bytes");
        c.make(file, folder);

        const auto held = HeldFile::Open(file, kMax);
        EXPECT_FALSE(held.file);
        EXPECT_EQ(held.refusal, c.refusal);
        if (c.refusal == HeldFile::Refusal::WritableByOthers) {
            // A fault in the file is reported with the path as it was passed in, a fault in a
            // folder with the folder's canonical path.
            EXPECT_EQ(held.at, c.faultAt == 0   ? file
                               : c.faultAt == 1 ? fs::canonical(folder)
                                                : fs::canonical(folder).parent_path());
        }
    }
}

TEST_F(HeldFileTest, ASharedFolderIsFineWhenItIsSticky) {
    // Like /tmp: everyone may add entries, nobody may rename or remove ours.
    fs::permissions(Folder(), fs::perms(01777));
    EXPECT_TRUE(HeldFile::Open(File(), kMax).file);
}

TEST_F(HeldFileTest, AFileOrFolderOfAnotherUserIsRefused) {
    // Only root can change the owner of a file to another user, so without root the test is
    // skipped, not failed.
    if (::geteuid() != 0) {
        GTEST_SKIP() << "giving a file away needs root";
    }
    constexpr uid_t nobody = 65534;
    // A group of -1 tells chown to leave the group as it is, so only the owner changes.
    ASSERT_EQ(::chown(File().c_str(), nobody, static_cast<gid_t>(-1)), 0);
    EXPECT_EQ(HeldFile::Open(File(), kMax).refusal, HeldFile::Refusal::WritableByOthers);
    // The file goes back to root first. Otherwise the next refusal could still come from the file
    // and would say nothing about its folder.
    ASSERT_EQ(::chown(File().c_str(), 0, static_cast<gid_t>(-1)), 0);
    ASSERT_EQ(::chown(Folder().c_str(), nobody, static_cast<gid_t>(-1)), 0);
    EXPECT_EQ(HeldFile::Open(File(), kMax).refusal, HeldFile::Refusal::WritableByOthers);
    // Even when sticky: the folder's owner may remove anything in it.
    fs::permissions(Folder(), fs::perms(01777));
    EXPECT_EQ(HeldFile::Open(File(), kMax).refusal, HeldFile::Refusal::WritableByOthers);
}

TEST_F(HeldFileTest, NoticesAFileSwappedOrChangedAfterItWasRead) {
    const struct {
        const char* name;
        // Runs after the file was opened and read. The rewrite in place keeps the length at 12
        // bytes, so comparing sizes would not reveal it, and the link case leads to the very same
        // file, so comparing only what the path resolves to would not either.
        std::function<void(const fs::path& file)> change;
    } cases[] = {
        {"another file renamed over it",
         [](const fs::path& file) {
             Write(file.parent_path() / "other", "MZ other bytes");
             fs::rename(file.parent_path() / "other", file);
         }},
        {"removed", [](const fs::path& file) { fs::remove(file); }},
        {"replaced by a link to itself",
         [](const fs::path& file) {
             fs::rename(file, file.parent_path() / "moved");
             fs::create_symlink(file.parent_path() / "moved", file);
         }},
        {"rewritten in place, same size", [](const fs::path& file) { WriteFileBytes(file, "MZ xxx bytes"); }},
        {"mode changed", [](const fs::path& file) { fs::permissions(file, fs::perms(0600)); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The previous case removed the file, so each round writes a new one with the starting
        // bytes and mode.
        Write(File(), "MZ the bytes");
        const auto held = HeldFile::Open(File(), kMax);
        ASSERT_TRUE(held.file);
        // Makes sure the file counts as unchanged before the change, so that the failure below can
        // only come from the change itself.
        ASSERT_TRUE(held.file->IsUnchanged());
        c.change(File());
        EXPECT_FALSE(held.file->IsUnchanged());
        // Removes the entry at the path, which after the link case is the link and not its target.
        // If it stayed, the next Write would go through it into "moved". Removing a name that does
        // not exist is no error here, so both calls suit all cases.
        fs::remove(File());
        fs::remove(Folder() / "moved");
    }
}

#else
TEST_F(HeldFileTest, RefusesWhatIsNotARegularFileOfTheSize) {
    const struct {
        const char* name;
        std::function<void(const fs::path& file)> make;
        HeldFile::Refusal refusal;
    } cases[] = {
        {"missing", [](const fs::path& file) { fs::remove(file); }, HeldFile::Refusal::Missing},
        {"a folder",
         [](const fs::path& file) {
             fs::remove(file);
             fs::create_directory(file);
         },
         HeldFile::Refusal::NotARegularFile},
        {"too large", [](const fs::path& file) { Write(file, std::string(kMax + 1, 'x')); },
         HeldFile::Refusal::TooLarge},
    };
    // Modes and owners play no part in these cases; what is refused is a missing file, a folder
    // and a file one byte over the limit.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const fs::path file = dir / "VelnorUPD.exe";
        Write(file, "MZ the bytes");
        c.make(file);
        const auto held = HeldFile::Open(file, kMax);
        EXPECT_FALSE(held.file);
        EXPECT_EQ(held.refusal, c.refusal);
    }
}

// The handle stands in for the owner rule: while it is held, nobody writes, replaces, renames or
// deletes the file, and the updater started from the path is the file that was checked.
TEST_F(HeldFileTest, WhileHeldTheFileCannotBeWrittenReplacedRenamedOrDeleted) {
    const auto held = HeldFile::Open(File(), kMax);
    ASSERT_TRUE(held.file);
    const std::wstring file = File().native();
    const std::wstring other = (Folder() / "other.exe").native();
    WriteFileBytes(Folder() / "other.exe", "MZ other bytes");

    // This open shares reading, writing and deleting, so it does not itself object to the handle
    // already held. A failure therefore comes from what the held handle refuses to share.
    const HANDLE writer =
        CreateFileW(file.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                    OPEN_EXISTING, 0, nullptr);
    EXPECT_EQ(writer, INVALID_HANDLE_VALUE) << "opened for writing";
    // Reached only when the expectation above has failed: a writer left open would disturb the
    // rename and delete checks that follow.
    if (writer != INVALID_HANDLE_VALUE) {
        CloseHandle(writer);
    }
    EXPECT_FALSE(MoveFileExW(other.c_str(), file.c_str(), MOVEFILE_REPLACE_EXISTING)) << "replaced";
    EXPECT_FALSE(MoveFileExW(file.c_str(), (Folder() / "moved.exe").c_str(), 0)) << "renamed";
    EXPECT_FALSE(DeleteFileW(file.c_str())) << "deleted";
    // Zero would mean success here, so any other value shows that the atomic write was refused
    // too.
    EXPECT_NE(WriteFileAtomically(File(), "MZ new bytes"), 0) << "replaced atomically";
    EXPECT_TRUE(held.file->IsUnchanged());
    EXPECT_EQ(ReadFileBytes(File()), "MZ the bytes");
}
#endif

} // namespace

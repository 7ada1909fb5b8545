// What only Windows can show: wide paths in non-ASCII letters from the system call to the open, the
// per-user data folder beside a program folder its user may not write, and files replaced whole.
#include "common/Cp1250Literal.h"
#include "common/PathText.h"
#include "platform/AtomicFile.h"
#include "platform/NativeText.h"
#include "platform/RunningExecutable.h"
#include "platform/UserFolders.h"
#include "platform/WholeFile.h"
#include "store/DataFolder.h"
#include "store/TargetStore.h"
#include "support/ProcessRun.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <sddl.h>

#include <atomic>
#include <iostream>
#include <thread>

using namespace norvane;
using namespace norvane::test;
namespace fs = std::filesystem;

namespace {

// "Stiahnuté", the folder a browser downloads into on a Slovak system.
const fs::path kDownloads = PathFromUtf8("Stiahnut\xC3\xA9");

TEST(WindowsPlatformTest, AProgramFolderInNonAsciiLettersKeepsItsStoreAndNamesIt) {
    TempDir dir;
    const fs::path program = dir.Path() / kDownloads;
    fs::create_directory(program);
    EXPECT_EQ(PathText(program).substr(PathText(dir.Path()).size()), "\\Stiahnut\xE9");

    const DataHome home = ChooseDataHome(program);
    EXPECT_FALSE(home.perUser);
    EXPECT_EQ(home.folder, program);
    CreateDataFolder(home);
    const TargetStore store(TargetStorePath(home.folder));
    store.AddOrOverwrite("Po\xE8\xEDta\xE8", "0A-1B-2C-3D-4E-5F", "127.0.0.1"); // "Počítač"
    EXPECT_TRUE(fs::is_regular_file(program / "Data" / "items.vns"));
    EXPECT_EQ(store.LoadAll().size(), 1u);
}

// The same name typed on the wide command line finds the stored Windows-1250 name.
TEST(WindowsPlatformTest, NorvaneWakeInANonAsciiFolderTakesNonAsciiNamesFromTheCommandLine) {
    TempDir dir;
    const fs::path program = dir.Path() / kDownloads;
    fs::create_directories(program / "Data");
    fs::copy_file(PathFromUtf8(NORVANE_EXE), program / "norvane-wake.exe");
    const TargetStore store(TargetStorePath(program));
    store.AddOrOverwrite("Po\xE8\xEDta\xE8", "0A-1B-2C-3D-4E-5F", "127.0.0.1");

    const ProcessResult listed = RunProcess(program / "norvane-wake.exe", {"--list", "--json"});
    EXPECT_EQ(listed.exitCode, 0) << listed.err;
    EXPECT_NE(listed.out.find("\"Po\xC4\x8D\xC3\xADta\xC4\x8D\""), std::string::npos) << listed.out;

    const ProcessResult woken = RunProcess(program / "norvane-wake.exe", {"--dry-run", "po\xC4\x8D\xC3\xADta\xC4\x8D"});
    EXPECT_EQ(woken.exitCode, 0) << woken.err;
    EXPECT_EQ(woken.err, "");
    EXPECT_NE(woken.out.find("127.0.0.1"), std::string::npos) << woken.out;
}

// A program folder where "Data" cannot be created (here a file holds the name) keeps the store per
// user, and the help names it; a folder given as the store is named as one, as on Linux.
TEST(WindowsPlatformTest, NorvaneWakeNamesThePerUserStoreAndAFolderGivenAsTheStore) {
    TempDir dir;
    const fs::path program = dir.Path() / kDownloads;
    fs::create_directories(program);
    WriteFileBytes(program / "Data", "x");
    fs::copy_file(PathFromUtf8(NORVANE_EXE), program / "norvane-wake.exe");
    const auto root = UserDataRoot();
    ASSERT_TRUE(root);

    const ProcessResult help = RunProcess(program / "norvane-wake.exe", {"--help"});
    EXPECT_EQ(help.exitCode, 0) << help.err;
    EXPECT_NE(help.out.find("In use: " + PathUtf8(*root / "Norvane" / "Data" / "items.vns") + "\n"), std::string::npos)
        << help.out;

    fs::create_directory(dir.Path() / "folder");
    const ProcessResult listed =
        RunProcess(program / "norvane-wake.exe", {"--list", "--store", PathUtf8(dir.Path() / "folder")});
    EXPECT_EQ(listed.exitCode, 3);
    EXPECT_NE(listed.err.find("sa nepodarilo prečítať: je to priečinok"), std::string::npos) << listed.err;
}

// Sets a folder's access list from its SDDL text.
void SetAccess(const fs::path& folder, const wchar_t* sddl) {
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    ASSERT_TRUE(ConvertStringSecurityDescriptorToSecurityDescriptorW(sddl, SDDL_REVISION_1, &descriptor, nullptr));
    const BOOL set = SetFileSecurityW(folder.c_str(), DACL_SECURITY_INFORMATION, descriptor);
    LocalFree(descriptor);
    ASSERT_TRUE(set) << GetLastError();
}

// Only read and list rights for everyone, as in a folder under Program Files.
constexpr const wchar_t* kReadOnlyForEveryone = L"D:P(A;;FRFX;;;WD)";
constexpr const wchar_t* kAllForEveryone = L"D:P(A;OICI;FA;;;WD)";

TEST(WindowsPlatformTest, AReadOnlyProgramFolderKeepsDataInTheLocalApplicationDataFolder) {
    TempDir dir;
    const fs::path program = dir.Path() / kDownloads;
    fs::create_directory(program);
    ASSERT_TRUE(CanCreateFilesIn(program));
    SetAccess(program, kReadOnlyForEveryone);
    const bool writable = CanCreateFilesIn(program);
    const DataHome home = ChooseDataHome(program);
    SetAccess(program, kAllForEveryone);

    EXPECT_FALSE(writable);
    const auto root = UserDataRoot();
    ASSERT_TRUE(root);
    EXPECT_TRUE(home.perUser);
    EXPECT_EQ(home.folder, *root / "Norvane");
    EXPECT_EQ(home.DataFolder(), *root / "Norvane" / "Data");
    EXPECT_FALSE(CanCreateFilesIn(dir / "missing"));
}

TEST(WindowsPlatformTest, TheRunningProgramKnowsItsOwnWidePath) {
    const fs::path self = RunningExecutablePath();
    ASSERT_TRUE(self.is_absolute());
    EXPECT_TRUE(fs::is_regular_file(self));
    EXPECT_EQ(self.extension(), ".exe");
}

// A reader never sees part of a write: each read finds one of the contents whole.
TEST(WindowsPlatformTest, AReplacedFileIsNeverHalfWritten) {
    TempDir dir;
    const fs::path file = dir.Path() / kDownloads;
    const std::string first(256 * 1024, 'a');
    const std::string second(512 * 1024, 'b');
    ASSERT_EQ(WriteFileAtomically(file, first), 0);

    std::atomic<bool> writing{true};
    std::atomic<int> torn{0};
    std::atomic<int> reads{0};
    std::thread reader([&] {
        while (writing) {
            const WholeFile read = ReadWholeFile(file);
            if (read) {
                ++reads;
                if (read.bytes != first && read.bytes != second) {
                    ++torn;
                }
            }
            // A reader of the program's kind reads now and then, not back to back.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
    int failedWrites = 0;
    for (int i = 0; i < 50; ++i) {
        failedWrites += WriteFileAtomically(file, i % 2 == 0 ? second : first) != 0 ? 1 : 0;
    }
    writing = false;
    reader.join();

    EXPECT_EQ(torn, 0);
    EXPECT_GT(reads, 0);
    std::cout << "[ figures  ] " << reads << " whole reads during 50 writes, " << failedWrites
              << " writes given up while the file was held open\n";
    const std::string last = ReadFileBytes(file);
    EXPECT_TRUE(last == first || last == second);
    EXPECT_EQ(FolderNames(dir.Path()).size(), 1u) << "a temporary file was left behind";
}

} // namespace

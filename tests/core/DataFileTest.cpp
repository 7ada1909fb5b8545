/*
 * Checks that reading a data file ends promptly, with its contents or with an Error, whatever lies
 * under its name. The first test crosses a table of readers with a table of odd files and runs
 * each read on a second thread, while a PipeRelease tells whether the open got stuck. The second
 * calls the shared read functions directly and pins the size limits and the answers for a missing
 * file.
 */
#include "common/DataFile.h"

#include "common/Cp1250Literal.h"
#include "common/Error.h"
#include "common/PathText.h"
#include "store/SettingsFile.h"
#include "store/TargetStore.h"
#include "support/OddFile.h"
#include "support/TempDir.h"
#include "update/PendingUpdate.h"
#include "update/UpdateCatalogue.h"

#include <gtest/gtest.h>

#include <functional>
#include <future>
#include <string>

namespace norvane::test {
namespace {

namespace fs = std::filesystem;

// Every reader of a data file, with the name it reads in a program folder and its kind's size.
struct Reader {
    const char* name;
    // Relative to the program folder. It has to name the same file that the lambda in read opens,
    // since the error text is compared with this path.
    const char* file;
    // Sizes the odd file through LargestDataFile. With a kind smaller than the one the reader
    // applies, the sparse file could stay within the reader's limit.
    DataFileKind kind;
    std::function<void(const fs::path& folder)> read;
};

// Whatever stands under a data file's name, its reader ends at once: with the file's contents, or
// with the error that names the file and says why.
TEST(DataFileTest, EveryReaderRefusesWhatIsNoRegularFileWithinItsKindsSizeWithoutWaiting) {
    const Reader readers[] = {
        {"target store", "Data/items.vns", DataFileKind::TargetStore,
         [](const fs::path& folder) { (void)TargetStore(TargetStorePath(folder)).LoadAll(); }},
        {"target store, one reading", "Data/items.vns", DataFileKind::TargetStore,
         [](const fs::path& folder) { (void)TargetStoreSnapshot(TargetStorePath(folder)).Items(); }},
        {"settings", "Data/settings.vns", DataFileKind::Settings,
         [](const fs::path& folder) { (void)SettingsFile(SettingsFilePath(folder)).ReadCheckUpdOnRun(); }},
        {"server file", "index.inst", DataFileKind::ServerFile,
         [](const fs::path& folder) { (void)ReadTextLines(folder / "index.inst"); }},
        {"hand-over file", "updating.temp", DataFileKind::HandOver,
         [](const fs::path& folder) { (void)ReadPendingUpdate(folder, folder / "Norvane"); }},
    };
    const struct {
        OddFile odd;
        // A part of the message after the colon. The sparse one stops before the number, because
        // the limit differs from kind to kind.
        std::string reason;
    } odds[] = {
        {OddFile::Pipe, std::string("nie je to obyčajný súbor"_cp)},
        {OddFile::Device, std::string("nie je to obyčajný súbor"_cp)},
        {OddFile::Folder, std::string("je to priečinok"_cp)},
        {OddFile::Sparse, std::string("súbor je väčší ako "_cp)},
    };
    for (const Reader& reader : readers) {
        for (const auto& c : odds) {
            const std::string label = std::string(reader.name) + ", " + OddFileName(c.odd);
            const TempDir folder;
            const fs::path file = folder / reader.file;
            MakeOddFile(c.odd, file, LargestDataFile(reader.kind));
            // Stands before the read starts and outlives get(), so it covers the whole open.
            const PipeRelease release(file);
            auto read = std::async(std::launch::async, [&] {
                try {
                    reader.read(folder.Path());
                } catch (const Error& error) {
                    return std::string(error.what());
                }
                // Matches neither text looked for below, so a read that throws nothing fails both
                // expectations.
                return std::string("read without an error");
            });
            const std::string error = read.get();
            EXPECT_FALSE(release.Released()) << label << ": the open waited for a writer";
            EXPECT_EQ(
                error.find(std::string("Súbor \""_cp) + PathText(file) + std::string("\" sa nepodarilo prečítať: "_cp)),
                0u)
                << label << ": " << error;
            EXPECT_NE(error.find(c.reason), std::string::npos) << label << ": " << error;
        }
    }
}

TEST(DataFileTest, EachKindIsReadUpToItsSizeAndTheSizeIsNamedWhenItIsPassed) {
    const TempDir dir;
    // Exactly the limit is still allowed; the sparse files below cover what lies beyond it.
    WriteFileBytes(dir / "small", std::string(kLargestHandOverBytes, 'x'));
    EXPECT_EQ(ReadDataFile(dir / "small", DataFileKind::HandOver).size(), kLargestHandOverBytes);
    // A missing file is no error: one function answers with an empty optional, the other with an
    // empty string.
    EXPECT_FALSE(ReadDataFileIfPresent(dir / "missing", DataFileKind::HandOver));
    EXPECT_EQ(ReadDataFile(dir / "missing", DataFileKind::HandOver), "");
    const struct {
        DataFileKind kind;
        const char* size;
    } cases[] = {
        {DataFileKind::TargetStore, "64 MiB"},
        {DataFileKind::Settings, "1 MiB"},
        {DataFileKind::ServerFile, "1 MiB"},
        {DataFileKind::HandOver, "64 KiB"},
    };
    for (const auto& c : cases) {
        // The size text doubles as the file name, so the two "1 MiB" kinds use the same path one
        // after the other.
        MakeOddFile(OddFile::Sparse, dir / c.size, LargestDataFile(c.kind));
        try {
            (void)ReadDataFile(dir / c.size, c.kind);
            ADD_FAILURE() << c.size << " was read";
        } catch (const Error& error) {
            EXPECT_NE(std::string(error.what()).find(std::string("súbor je väčší ako "_cp) + c.size), std::string::npos)
                << error.what();
        }
    }
}

} // namespace
} // namespace norvane::test

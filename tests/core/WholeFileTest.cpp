/*
 * Makes files, folders and pipes in a temporary folder and checks what ReadWholeFile and
 * ReadFileHead give back: the bytes, or a ReadFault that says why there are none.
 * Readable::RegularFile has a folder or a pipe refused, while Readable::Anything lets a pipe be
 * read to its end. Each test builds its own TempDir, so no test sees another's files. The pipe
 * tests, built outside Windows, run the read on a second thread because opening a pipe can wait
 * for its other end.
 */
#include "platform/WholeFile.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#if !defined(_WIN32)
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <chrono>
#include <future>

using namespace norvane;
using namespace norvane::test;
namespace fs = std::filesystem;

namespace {

TEST(WholeFileTest, ReadsEveryByteOfAFileLargerThanOneRead) {
    const TempDir dir;
    const std::string bytes = PatternBytes(200'000);
    WriteFileBytes(dir / "file", bytes);
    for (const Readable readable : {Readable::Anything, Readable::RegularFile}) {
        // The limit is the file's exact size, so this also fixes it as inclusive: 200,000 bytes
        // under a limit of 200,000 are read whole.
        const WholeFile read = ReadWholeFile(dir / "file", readable, bytes.size());
        ASSERT_TRUE(read);
        EXPECT_EQ(read.bytes, bytes);
    }
}

TEST(WholeFileTest, AHeadIsThePrefixAskedForOrTheWholeShorterFile) {
    const TempDir dir;
    const std::string bytes = PatternBytes(200'000);
    WriteFileBytes(dir / "file", bytes);
    EXPECT_EQ(ReadFileHead(dir / "file", Readable::RegularFile, 70'000).bytes, bytes.substr(0, 70'000));
    // Asking for more than there is counts as no fault: 300,000 asked of 200,000 gives the
    // 200,000, without padding.
    EXPECT_EQ(ReadFileHead(dir / "file", Readable::RegularFile, 300'000).bytes, bytes);
    EXPECT_EQ(ReadFileHead(dir / "missing", Readable::RegularFile, 10).fault, ReadFault::Missing);
    fs::create_directory(dir / "folder");
    EXPECT_EQ(ReadFileHead(dir / "folder", Readable::RegularFile, 10).fault, ReadFault::NotRegular);
}

TEST(WholeFileTest, SaysWhyItReadNothing) {
    const TempDir dir;
    WriteFileBytes(dir / "file", "12345");
    fs::create_directory(dir / "folder");
    const struct {
        const char* path;
        Readable readable;
        // Only the last row sets a limit: 4 against the 5 bytes of "file", one byte too many.
        std::optional<std::uint64_t> largest;
        ReadFault fault;
    } cases[] = {
        {"missing", Readable::Anything, std::nullopt, ReadFault::Missing},
        {"file/below a file", Readable::Anything, std::nullopt, ReadFault::Missing},
        {"folder", Readable::Anything, std::nullopt, ReadFault::Failed},
        {"folder", Readable::RegularFile, std::nullopt, ReadFault::NotRegular},
        {"file", Readable::RegularFile, 4, ReadFault::TooLarge},
    };
    for (const auto& c : cases) {
        const WholeFile read = ReadWholeFile(dir / c.path, c.readable, c.largest);
        EXPECT_EQ(read.fault, c.fault) << c.path;
        EXPECT_EQ(read.bytes, "") << c.path;
        // A file over the limit must leave the error at zero, as no system call has failed. A
        // folder refused as NotRegular still carries a nonzero error.
        EXPECT_EQ(read.error != 0, c.fault != ReadFault::TooLarge) << c.path;
    }
}

// Each system names a folder opened as a file in its own words; the read says that it is one.
TEST(WholeFileTest, AFolderIsRefusedAsAFolder) {
    const TempDir dir;
    WriteFileBytes(dir / "file", "12345");
    fs::create_directory(dir / "folder");
    EXPECT_TRUE(ReadWholeFile(dir / "folder", Readable::RegularFile).folder);
    EXPECT_TRUE(ReadFileHead(dir / "folder", Readable::RegularFile, 10).folder);
    // The flag must stay false for other faults, here TooLarge and Missing, or a caller would call
    // any unread path a folder.
    EXPECT_FALSE(ReadWholeFile(dir / "file", Readable::RegularFile, 4).folder);
    EXPECT_FALSE(ReadWholeFile(dir / "missing", Readable::RegularFile).folder);
}

#if !defined(_WIN32)
// A pipe under the name would hold the reader until someone writes into it.
TEST(WholeFileTest, APipeIsRefusedWithoutWaitingForAWriter) {
    const TempDir dir;
    const fs::path pipe = dir / "pipe";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    // Without launch::async the call could be deferred, and wait_for would then never report it
    // ready. The lambda may hold the path by reference because the future is destroyed first, and
    // its destructor waits for the read.
    auto read = std::async(std::launch::async, [&pipe] { return ReadWholeFile(pipe, Readable::RegularFile); });
    if (read.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
        // Releases the blocked open so that the test ends.
        const int writer = ::open(pipe.c_str(), O_WRONLY | O_NONBLOCK);
        // A non-blocking open for writing fails when no reader has the pipe open, so there may be
        // nothing to close.
        if (writer >= 0) {
            ::close(writer);
        }
        FAIL() << "the read waited for a writer";
    }
    EXPECT_EQ(read.get().fault, ReadFault::NotRegular);
}

// A pipe has no size to check before reading: the limit holds while it is read.
TEST(WholeFileTest, APipeFedMoreThanTheLimitIsTooLargeAndGivesNoBytes) {
    static constexpr std::size_t kLimit = 1000; // far inside the pipe's buffer: the writer never waits
    // The limit itself passes and one byte more loses everything: 1001 bytes fed give 0 bytes, not
    // the first 1000.
    const struct {
        std::size_t fed;
        ReadFault fault;
        std::size_t bytes;
    } cases[] = {{kLimit, ReadFault::None, kLimit}, {kLimit + 1, ReadFault::TooLarge, 0}};
    for (const auto& c : cases) {
        const TempDir dir;
        const fs::path pipe = dir / "pipe";
        ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
        auto read = std::async(std::launch::async, [&pipe] { return ReadWholeFile(pipe, Readable::Anything, kLimit); });
        // This open waits until the reading thread has opened its end, so the write below has a
        // reader. The close after it is what gives that reader its end of file.
        const int writer = ::open(pipe.c_str(), O_WRONLY);
        ASSERT_GE(writer, 0);
        const std::string data(c.fed, 'x');
        EXPECT_EQ(::write(writer, data.data(), data.size()), static_cast<ssize_t>(data.size()));
        ::close(writer);
        ASSERT_EQ(read.wait_for(std::chrono::seconds(10)), std::future_status::ready) << c.fed;
        const WholeFile result = read.get();
        EXPECT_EQ(result.fault, c.fault) << c.fed;
        EXPECT_EQ(result.bytes.size(), c.bytes) << c.fed;
    }
}
#endif

} // namespace

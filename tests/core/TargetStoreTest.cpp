/*
 * Drives the target store through its public calls and compares the resulting file byte for byte,
 * so both the text format and the lookup rules are pinned here. A typical test prepares raw bytes
 * in a temporary Data folder, makes one change through a newly built store, then reads the file
 * back. The expected rules are that names match without regard to letter case, that the later of
 * two same-named sections answers, and that a change rewrites the file in a normalized form. The
 * later tests cover failures: the exact message, the old content kept and no temporary file left
 * behind.
 */
#include "store/TargetStore.h"
#include "common/Cp1250Literal.h"
#include "common/Error.h"
#include "store/SettingsFile.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include "common/PathText.h"
#include "platform/SystemError.h"

#include <csignal>
#if defined(_WIN32)
#include <windows.h>
#else
#include <sys/resource.h>
#include <sys/stat.h>
#endif

using namespace norvane;
using norvane::test::ReadFileBytes;
using norvane::test::WriteFileBytes;

namespace {

class TargetStoreTest : public testing::Test {
protected:
    // The folder has to exist before the first write, because the store reports an error instead
    // of creating it. The file itself is left absent, so a test without Prepare starts from a
    // missing store.
    TargetStoreTest() { std::filesystem::create_directory(m_dir / "Data"); }

    [[nodiscard]] std::filesystem::path File() const { return TargetStorePath(m_dir.Path()); }
    // Each call builds a new store, so what a test sees after a change has come through the file
    // and not from an object kept between the steps.
    [[nodiscard]] TargetStore Store() const { return TargetStore(File()); }
    [[nodiscard]] std::string Bytes() const { return ReadFileBytes(File()); }
    void Prepare(std::string_view bytes) const { WriteFileBytes(File(), bytes); }
    // Shows temporary files left beside the store. Directory order is unspecified, so compare the
    // result with a single name or sort it first.
    [[nodiscard]] std::vector<std::string> FolderEntries() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(m_dir / "Data")) {
            names.push_back(PathText(entry.path().filename()));
        }
        return names;
    }

    test::TempDir m_dir;
};

// Builds the whole expected message, so a test also pins the quoted path and the reason. The _cp
// literals keep the Slovak text in the program's single-byte encoding.
[[nodiscard]] std::string WriteFailure(const std::filesystem::path& file, std::string_view reason) {
    return std::string("Súbor \""_cp) + PathText(file) + std::string("\" sa nepodarilo zapísať: "_cp) +
           std::string(reason);
}

[[nodiscard]] std::string ReadFailure(const std::filesystem::path& file, std::string_view reason) {
    return std::string("Súbor \""_cp) + PathText(file) + std::string("\" sa nepodarilo prečítať: "_cp) +
           std::string(reason);
}

// The system's reasons, as the messages quote them.
#if defined(_WIN32)
const std::string kNoFolder = SystemErrorText(ERROR_PATH_NOT_FOUND);
// Windows gives the same reason whether the folder is missing or is a file; POSIX tells the two
// apart.
const std::string kNotAFolder = SystemErrorText(ERROR_PATH_NOT_FOUND);
#else
const std::string kNoFolder = "No such file or directory";
const std::string kNotAFolder = "Not a directory";
#endif
// A folder is the program's own reason, the same on every system.
const std::string kAFolder("je to priečinok"_cp);

// Turns a missing exception into a text that matches no expected message, so a call that wrongly
// succeeds fails the comparison. Other exception types pass through and fail the test by
// themselves.
template <typename Operation> [[nodiscard]] std::string ErrorText(Operation operation) {
    try {
        operation();
    } catch (const Error& error) {
        return error.what();
    }
    return "<no error>";
}

TEST_F(TargetStoreTest, MissingFileIsAnEmptyStoreAndReadsCreateNothing) {
    EXPECT_TRUE(Store().LoadAll().empty());
    const ItemAddresses one = Store().ReadOne("PC");
    EXPECT_EQ(one.mac, "");
    EXPECT_EQ(one.broadcast, "");
    EXPECT_TRUE(TargetStoreSnapshot(File()).Items().empty());
    EXPECT_FALSE(std::filesystem::exists(File()));
}

TEST_F(TargetStoreTest, AddToEmptyThenAppend) {
    Store().AddOrOverwrite("PC1", "00-11-22-33-44-55", "192.168.1.255");
    // A new item starts ticked, and each section closes with an empty line, which is what lets the
    // next one be appended directly.
    EXPECT_EQ(Bytes(), "[PC1]\r\nchecked=1\r\nmac=00-11-22-33-44-55\r\nbroadcast=192.168.1.255\r\n\r\n");
    Store().AddOrOverwrite("Server", "aa:bb", "10.0.0.255");
    EXPECT_EQ(Bytes(), "[PC1]\r\nchecked=1\r\nmac=00-11-22-33-44-55\r\nbroadcast=192.168.1.255\r\n\r\n"
                       "[Server]\r\nchecked=1\r\nmac=aa:bb\r\nbroadcast=10.0.0.255\r\n\r\n");
}

TEST_F(TargetStoreTest, OverwriteInOtherLetterCaseKeepsHeaderAndLineOrder) {
    // 0xC8 and 0xE8 are the capital and small form of one accented letter in Windows-1250, so
    // matching has to fold more than ASCII. The header keeps its old spelling, the unknown note
    // line survives, and the overwrite ticks the item again.
    Prepare("[\xC8ierny]\r\nbroadcast=1.1.1.255\r\nnote=kept\r\nmac=old\r\nchecked=0\r\n\r\n[B]\r\n\r\n");
    Store().AddOrOverwrite("\xE8IERNY", "new=mac", "2.2.2.255");
    EXPECT_EQ(Bytes(),
              "[\xC8ierny]\r\nbroadcast=2.2.2.255\r\nnote=kept\r\nmac=new=mac\r\nchecked=1\r\n\r\n[B]\r\n\r\n");
    // The value runs from the first equals sign to the end of the line, so a later one belongs to
    // the value.
    EXPECT_EQ(Store().ReadOne("\xC8IERNY").mac, "new=mac");
}

TEST_F(TargetStoreTest, SetTickInPlaceOrRecreatesAVanishedSection) {
    Prepare("[A]\r\nchecked=1\r\nmac=m\r\n\r\n");
    Store().SetTick("a", false);
    EXPECT_EQ(Bytes(), "[A]\r\nchecked=0\r\nmac=m\r\n\r\n");
    // A tick for an unknown name appends a section with the tick alone; no mac or broadcast line
    // is made up for it.
    Store().SetTick("Gone", true);
    EXPECT_EQ(Bytes(), "[A]\r\nchecked=0\r\nmac=m\r\n\r\n[Gone]\r\nchecked=1\r\n\r\n");
}

TEST_F(TargetStoreTest, DeletingTheLastItemLeavesZeroBytes) {
    Prepare("[A]\r\nchecked=1\r\n\r\n");
    Store().Delete("none");
    EXPECT_EQ(Bytes(), "[A]\r\nchecked=1\r\n\r\n");
    Store().Delete("a");
    EXPECT_TRUE(std::filesystem::exists(File()));
    EXPECT_EQ(Bytes(), "");
}

TEST_F(TargetStoreTest, CommentsAndBlankLinesVanishOnFirstWrite) {
    // Mixes CRLF, LF and a lone CR as line ends. The write turns them all into CRLF, trims the
    // spaces around keys and values, and keeps a line that has no equals sign.
    Prepare("; my machines\r\n\r\n[A]\n; note\n  checked = 0 \n\n odd line \r[B]\r\n");
    Store().SetTick("B", false);
    EXPECT_EQ(Bytes(), "[A]\r\nchecked=0\r\nodd line\r\n\r\n[B]\r\nchecked=0\r\n\r\n");
}

TEST_F(TargetStoreTest, DuplicateSectionsAreListedButTheLaterAnswers) {
    Prepare("[PC]\r\nchecked=1\r\nmac=first\r\n\r\n[pc]\r\nchecked=0\r\nmac=second\r\n\r\n[X]\r\n\r\n");
    const std::vector<ItemTick> all = Store().LoadAll();
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].name, "PC");
    EXPECT_EQ(all[1].name, "pc");
    // The first section says checked=1, yet it is listed as unticked: the tick is looked up by
    // name, and the later [pc] answers for both entries.
    EXPECT_FALSE(all[0].checked);
    EXPECT_FALSE(all[1].checked);
    EXPECT_TRUE(all[2].checked);
    EXPECT_EQ(Store().ReadOne("Pc").mac, "second");

    // Changes go to the answering section too, so the first keeps its own lines. Deleting removes
    // that later section alone, after which the first one answers for the name.
    Store().SetTick("PC", true);
    EXPECT_EQ(Bytes(), "[PC]\r\nchecked=1\r\nmac=first\r\n\r\n[pc]\r\nchecked=1\r\nmac=second\r\n\r\n[X]\r\n\r\n");
    Store().Delete("PC");
    EXPECT_EQ(Bytes(), "[PC]\r\nchecked=1\r\nmac=first\r\n\r\n[X]\r\n\r\n");
}

TEST_F(TargetStoreTest, NamesReadBackAsTheRulesSay) {
    const struct {
        std::string added;
        // The name as read back: outer spaces go, while brackets, equals signs and semicolons
        // inside the header stay. 0x81 and 0x98 stand for no character in Windows-1250 and still
        // have to come through unchanged.
        std::string listed;
    } cases[] = {{"a]b", "a]b"}, {"x=y", "x=y"},     {"[x", "[x"}, {";x", ";x"},
                 {"[x]", "[x]"}, {"  pad  ", "pad"}, {"   ", ""},  {"\x81\x98\xFF", "\x81\x98\xFF"}};
    for (const auto& c : cases) {
        Store().AddOrOverwrite(c.added, "mac-" + c.listed, "b");
    }
    const std::vector<ItemTick> all = Store().LoadAll();
    // An equal count shows that no added name was taken for an earlier one and overwrote it.
    ASSERT_EQ(all.size(), std::size(cases));
    for (std::size_t i = 0; i < all.size(); ++i) {
        EXPECT_EQ(all[i].name, cases[i].listed);
        EXPECT_EQ(Store().ReadOne(cases[i].listed).mac, "mac-" + cases[i].listed);
    }
}

TEST_F(TargetStoreTest, PaddedNameOfAnExistingItemMakesALaterDuplicate) {
    Store().AddOrOverwrite("PC", "one", "b");
    // The name is compared with its padding, so it does not match PC and a section is appended.
    // Reading trims the header, which makes it a second PC, and the later one answers.
    Store().AddOrOverwrite(" PC ", "two", "b");
    const std::vector<ItemTick> all = Store().LoadAll();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[1].name, "PC");
    EXPECT_EQ(Store().ReadOne("pc").mac, "two");
}

TEST_F(TargetStoreTest, CheckedValues) {
    // Only a value that reads as zero unticks, in hexadecimal as well; a missing line, an empty
    // value or plain text counts as ticked.
    const struct {
        const char* line;
        bool checked;
    } cases[] = {{"", true},           {"checked=", true},     {"checked=abc", true},
                 {"checked=0", false}, {"checked=0x0", false}, {"checked= 0 ", false},
                 {"checked=2", true},  {"checked=-1", true}};
    std::string file;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        // The index serves as a distinct name, since same-named sections would answer for each
        // other.
        file += "[" + std::to_string(i) + "]\r\n" + cases[i].line + "\r\n";
    }
    Prepare(file);
    const std::vector<ItemTick> all = Store().LoadAll();
    ASSERT_EQ(all.size(), std::size(cases));
    for (std::size_t i = 0; i < all.size(); ++i) {
        EXPECT_EQ(all[i].checked, cases[i].checked) << cases[i].line;
    }
}

TEST_F(TargetStoreTest, SnapshotLooksUpByNameAndListsInFileOrder) {
    Prepare("[B]\r\nmac=b1\r\nbroadcast=1.1.1.255\r\nchecked=0\r\n[a]\r\nmac=a1\r\n[b]\r\nmac=b2\r\n");
    const TargetStoreSnapshot snapshot(File());
    // The deletion comes after the snapshot was taken, so finding a1 below proves that lookups use
    // the content read at construction.
    Store().Delete("a");
    EXPECT_EQ(snapshot.ReadOne("A").mac, "a1");
    EXPECT_EQ(snapshot.ReadOne("b").mac, "b2");
    EXPECT_EQ(snapshot.ReadOne("b").broadcast, "");
    EXPECT_EQ(snapshot.ReadOne("none").mac, "");

    const std::vector<WakeItem> items = snapshot.Items();
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].name, "B");
    EXPECT_EQ(items[0].mac, "b2");
    EXPECT_TRUE(items[0].checked);
    EXPECT_EQ(items[1].name, "a");
    EXPECT_EQ(items[2].name, "b");
}

// As Notepad saves "UTF-8": the mark must neither hide the first item nor cost it at the next write.
TEST_F(TargetStoreTest, ALeadingByteOrderMarkKeepsTheFirstItemThroughAChange) {
    Prepare("\xEF\xBB\xBF[PC]\r\nchecked=1\r\nmac=m\r\n\r\n[B]\r\nchecked=1\r\n\r\n");
    ASSERT_EQ(Store().LoadAll().size(), 2u);
    EXPECT_EQ(Store().LoadAll()[0].name, "PC");
    EXPECT_EQ(Store().ReadOne("pc").mac, "m");
    Store().SetTick("B", false);
    // The mark is gone after the write, and the first item keeps all its lines.
    EXPECT_EQ(Bytes(), "[PC]\r\nchecked=1\r\nmac=m\r\n\r\n[B]\r\nchecked=0\r\n\r\n");
}

TEST_F(TargetStoreTest, MissingDataFolderFailsTheWriteNamingTheFile) {
    std::filesystem::remove(m_dir / "Data");
    EXPECT_TRUE(Store().LoadAll().empty());
    // A missing folder reads as an empty store, but a write has to fail, or the user's change
    // would be lost without notice.
    EXPECT_EQ(ErrorText([&] { Store().AddOrOverwrite("PC", "m", "b"); }), WriteFailure(File(), kNoFolder));
    EXPECT_FALSE(std::filesystem::exists(m_dir / "Data"));
}

TEST_F(TargetStoreTest, DataFolderThatIsAFile) {
    std::filesystem::remove(m_dir / "Data");
    WriteFileBytes(m_dir / "Data", "x");
    EXPECT_TRUE(Store().LoadAll().empty());
    EXPECT_EQ(ErrorText([&] { Store().SetTick("PC", true); }), WriteFailure(File(), kNotAFolder));
    EXPECT_EQ(ReadFileBytes(m_dir / "Data"), "x");
}

TEST_F(TargetStoreTest, FolderWhereTheFileShouldBe) {
    std::filesystem::create_directory(File());
    EXPECT_EQ(ErrorText([&] { (void)Store().LoadAll(); }), ReadFailure(File(), kAFolder));
    EXPECT_EQ(ErrorText([&] { (void)TargetStoreSnapshot(File()); }), ReadFailure(File(), kAFolder));
    // A change reads the file first, so even a deletion reports the read failure and gets no
    // further.
    EXPECT_EQ(ErrorText([&] { Store().Delete("x"); }), ReadFailure(File(), kAFolder));
    const std::filesystem::path settings = SettingsFilePath(m_dir.Path());
    std::filesystem::create_directory(settings);
    EXPECT_EQ(ErrorText([&] { (void)SettingsFile(settings).ReadCheckUpdOnRun(); }), ReadFailure(settings, kAFolder));
    EXPECT_EQ(ErrorText([&] { SettingsFile(settings).WriteOptions(true, true); }), ReadFailure(settings, kAFolder));
}

#if !defined(_WIN32)
// A write that fails part-way (here: the file-size limit, as with a full disk) keeps the old file.
TEST_F(TargetStoreTest, FailedWriteKeepsTheOldFileAndLeavesNoTemporaryFile) {
    const std::string old = "[A]\r\nchecked=1\r\n\r\n";
    Prepare(old);
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Going over the limit raises SIGXFSZ, which by default ends the process; ignored, it lets the
    // write return an error that the store can report.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // Only the soft limit is lowered, as an unprivileged process could not raise the hard one
    // again. The 10000-byte mac is sure to exceed 4096.
    small.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const std::string text = ErrorText([&] { Store().AddOrOverwrite("B", std::string(10000, 'm'), "b"); });
    // Limit and handler apply to the whole process, so both are restored before any check can fail
    // or print.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_EQ(text, WriteFailure(File(), "File too large"));
    EXPECT_EQ(Bytes(), old);
    EXPECT_EQ(FolderEntries(), std::vector<std::string>{"items.vns"});
}

TEST_F(TargetStoreTest, LinkedFileIsReplacedBehindTheLink) {
    const std::filesystem::path real = m_dir / "elsewhere.vns";
    WriteFileBytes(real, "[A]\r\n");
    std::filesystem::create_symlink(real, File());
    Store().SetTick("A", false);
    // Renaming a new file onto the link's own path would turn the link into a plain file and leave
    // the real one outdated.
    EXPECT_TRUE(std::filesystem::is_symlink(File()));
    EXPECT_EQ(ReadFileBytes(real), "[A]\r\nchecked=0\r\n\r\n");
    EXPECT_EQ(FolderEntries(), std::vector<std::string>{"items.vns"});
}

TEST_F(TargetStoreTest, ReplacedFileKeepsItsPermissions) {
    Prepare("[A]\r\n");
    // The write puts a new file in place of the old one, so the mode has to be carried over; 0640
    // differs from the 0644 that a new file gets under the umask set below.
    std::filesystem::permissions(File(), std::filesystem::perms(0640));
    Store().SetTick("A", true);
    EXPECT_EQ(std::filesystem::status(File()).permissions(), std::filesystem::perms(0640));
    EXPECT_EQ(FolderEntries(), std::vector<std::string>{"items.vns"});

    std::filesystem::remove(File());
    // The umask is process-wide and differs between machines, so it is fixed for this one write
    // and put back at once. With 022, a file created with 0666 ends up as 0644.
    const mode_t mask = umask(022);
    Store().SetTick("A", true);
    umask(mask);
    EXPECT_EQ(std::filesystem::status(File()).permissions(), std::filesystem::perms(0644));
}
#endif

} // namespace

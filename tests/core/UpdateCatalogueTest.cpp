/*
 * Checks the update steps that do not need a network: building addresses, vetting file keys,
 * reading the catalogue and version texts, wording the offer and writing the files handed to the
 * updater. Server text enters as lists of lines, is picked apart by position and ends in the offer
 * text or in the hand-over files. The file tests work in temporary folders of their own and
 * compare exact bytes.
 */
#include "update/UpdateCatalogue.h"
#include "common/Cp1250Literal.h"
#include "common/Error.h"
#include "support/TempDir.h"
#include "update/HandOverFiles.h"
#include "update/ShownServerText.h"
#include "update/UpdateAddresses.h"
#include "update/UpdateOffer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

using namespace norvane;

// The base address must already end in a slash. The updater's suffix is joined to its name as it
// stands, so "_2_1" brings its own underscore.
TEST(UpdateAddresses, BuiltFromTheBaseAddress) {
    const std::string base = "http://127.0.0.1:8080/u/";
    EXPECT_EQ(ProgramCatalogueAddress(base, "norvane"), "http://127.0.0.1:8080/u/download/norvane/index.inst");
    EXPECT_EQ(VersionFileAddress(base, "norvane", "a0b1c"), "http://127.0.0.1:8080/u/download/norvane/a0b1c.inst");
    EXPECT_EQ(UpdaterCatalogueAddress(base), "http://127.0.0.1:8080/u/download/velnorupd/index.inst");
    EXPECT_EQ(UpdaterAddress(base, "_2_1"), "http://127.0.0.1:8080/u/download/velnorupd/VelnorUPD_2_1.exe");
}

TEST(NotificationAddress, PrefixUpToTheMarkerThenTheLastSegment) {
    const struct {
        const char* line;
        const char* address;
    } cases[] = {
        {"http://s.example/count.php?f=http://s.example/dl/setup.exe", "http://s.example/count.php?f=setup.exe"},
        {"a=http://x/y=http://z/last.exe", "a=last.exe"}, // the first marker
        {"p=http://s/dl\\win\\setup.exe", "p=setup.exe"}, // backslash counts
        {"p=http://s:8080", "p=8080"},                    // so does a colon
        {"count.php?f=https://s/setup.exe", "setup.exe"}, // "=https://" is no marker
        {"setup.exe", "setup.exe"},
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(NotificationAddress(c.line), c.address) << c.line;
    }
}

// The scheme may be in any letter case, but something must follow it and nothing may precede it,
// not even a space.
TEST(IsWebAddress, OnlyHttpAndHttps) {
    for (const char* address : {"http://s/a.exe", "HTTPS://s/a.exe", "https://127.0.0.1:1/x"}) {
        EXPECT_TRUE(IsWebAddress(address)) << address;
    }
    for (const char* address : {"", "http://", "file:///etc/passwd", "/usr/bin/xterm", "C:\\setup.exe", "setup.exe",
                                " http://s/a.exe", "javascript:alert(1)", "ftp://s/a"}) {
        EXPECT_FALSE(IsWebAddress(address)) << address;
    }
}

// A key becomes both a local file name and part of an address, so it must be valid as each.
// Reserved names are compared as a whole: "com10" passes because the Windows device names stop at
// one digit, and "inst " with its space is a different key from "inst".
TEST(IsSafeFileKey, RefusesOnlyWhatIsNoPlainFileNameOfItsOwn) {
    const struct {
        const char* key;
        bool safe;
        const char* address; // how the key goes into the version file's address
    } cases[] = {
        {"v1.02", true, "v1.02.inst"},
        {"nv 12", true, "nv%2012.inst"},
        {"abc_-", true, "abc_-.inst"},
        {"n\xE1z~", true, "n%C3%A1z~.inst"}, // "náz~" in Windows-1250, sent as UTF-8
        {"..", false, nullptr},
        {"../x1", false, nullptr},
        {"a/b..", false, nullptr},
        {"..\\x1", false, nullptr},
        {"c:xyz", false, nullptr},
        {"a\x01"
         "bcd",
         false, nullptr},
        {"a\x7F", false, nullptr},
        {"ab\x81", false, nullptr}, // undefined in Windows-1250
        {"a<b", false, nullptr},
        {"a?b", false, nullptr},
        {"a\"b", false, nullptr},
        {"", false, nullptr},
        // The program's own files, in any letter case, and Windows devices.
        {"inst", false, nullptr},
        {"INDEX", false, nullptr},
        {"err", false, nullptr},
        {"vnindex", false, nullptr},
        {"nul", false, nullptr},
        {"Com1", false, nullptr},
        {"inst ", true, "inst%20.inst"},
        {"com10", true, "com10.inst"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsSafeFileKey(c.key), c.safe) << c.key;
        // The address is null for refused keys, and appending a null pointer to a string is
        // undefined, so this check has to come first.
        if (c.safe) {
            EXPECT_EQ(VersionFileAddress("http://h/", "norvane", c.key),
                      std::string("http://h/download/norvane/") + c.address);
        }
    }
    // The length is passed explicitly because a key from the table would end at its NUL byte.
    EXPECT_EQ(IsSafeFileKey(std::string_view("ab\0cd", 5)), false);
    EXPECT_EQ(VersionFileName("v1.02"), std::filesystem::path("v1.02.inst"));
    // On disk the name keeps its letters as Unicode; percent-encoding belongs to the address
    // alone.
    EXPECT_EQ(VersionFileName("n\xE1z~"), std::filesystem::path(u8"náz~.inst"));
}

// A catalogue line holds its key in the first five characters and its version text from the
// seventh on. Blank here means empty: the line of three spaces stays and keeps its place in the
// list.
TEST(Catalogue, PositionsOfALineAndBlankLines) {
    const StringList catalogue = DropBlankLines({"", "00001 1.00 (build 31)", "", "   ", "00002 1.05 (build 3)", ""});
    ASSERT_EQ(catalogue, (StringList{"00001 1.00 (build 31)", "   ", "00002 1.05 (build 3)"}));
    EXPECT_EQ(CatalogueFileKey(catalogue.back()), "00002");
    EXPECT_EQ(CatalogueVersionText(catalogue.back()), "1.05 (build 3)");
    EXPECT_EQ(CatalogueVersionText("00003 "), ""); // shorter than seven: no version text
    // A line shorter than the key's width is returned whole.
    EXPECT_EQ(CatalogueFileKey("abc"), "abc");
    // No version text counts as version zero, not as an unreadable one.
    EXPECT_EQ(VersionNumber(CatalogueVersionText("00003")), 0.0L);
}

// A text with two separators or an inner minus yields no value here, where TextToNumber throws for
// the same kind of input.
TEST(VersionNumber, ComparesByNumberAndRefusesNonNumbers) {
    EXPECT_EQ(VersionNumber("1.00 (build 31)"), VersionNumber("1.0031"));
    EXPECT_LT(*VersionNumber("1.05 (build 12)"), *VersionNumber("1.05 (build 3)")); // the later build reads older
    EXPECT_EQ(VersionNumber(""), 0.0L);
    EXPECT_EQ(VersionNumber("1.2.3 (build 4)"), std::nullopt);
    EXPECT_EQ(VersionNumber("1-2"), std::nullopt);
}

// The search runs from the top and accepts a line that contains the version, so "1.05 (build 3)"
// stops at "11.05 (build 3)", index 1. The closing bracket keeps "(build 3)" from matching "(build
// 31)".
TEST(Catalogue, LocatesTheRunningVersionFromTheTop) {
    const StringList catalogue = {"00001 1.00 (build 31)", "00002 11.05 (build 3)", "00003 1.05 (build 3)"};
    EXPECT_EQ(LocateRunningVersion(catalogue, "1.05 (build 3)"), 1);
    EXPECT_EQ(LocateRunningVersion(catalogue, "1.00 (build 3)"), -1); // not inside "(build 31)"
    EXPECT_EQ(LocateRunningVersion(catalogue, "2.00 (build 1)"), -1);
}

// The newest version is at the bottom of the list. With nine lines and the running one at index 1,
// indexes 2 to 8 are newer and the top four are returned. If the running version is the last line,
// nothing is.
TEST(Catalogue, AtMostFourVersionsInBetweenNewestFirst) {
    const StringList catalogue(9, "x");
    EXPECT_EQ(VersionsInBetween(catalogue, 1), (std::vector<std::size_t>{8, 7, 6, 5}));
    EXPECT_EQ(VersionsInBetween(catalogue, 6), (std::vector<std::size_t>{8, 7}));
    EXPECT_EQ(VersionsInBetween(catalogue, 8), (std::vector<std::size_t>{}));
}

// The first five lines are found by position, so empty ones among them count and must not be
// dropped beforehand. Later empty lines are removed from the notes, while a line with a single
// space is kept.
TEST(VersionInfo, FiveLinesByPositionThenNotesWithoutBlanks) {
    const auto info = ParseVersionInfo(
        {"", "", "1. 2. 2026", "n=http://s/c.exe", "http://s/setup.exe", "", "Note 1", " ", "", "Note 2"});
    ASSERT_TRUE(info);
    EXPECT_EQ(info->heading, "");
    EXPECT_EQ(info->releaseDate, "1. 2. 2026");
    EXPECT_EQ(info->notificationLine, "n=http://s/c.exe");
    EXPECT_EQ(info->installerAddress, "http://s/setup.exe");
    EXPECT_EQ(info->notes, (StringList{"Note 1", " ", "Note 2"}));

    const auto bare = ParseVersionInfo({"1", "2", "3", "4", "5"});
    ASSERT_TRUE(bare);
    EXPECT_TRUE(bare->notes.empty());
    // Four lines are too few for the fixed part, so there is no result at all rather than a partly
    // filled one.
    EXPECT_FALSE(ParseVersionInfo({"1", "2", "3", "4"}));
}

// The question, the version block and the updater block are joined in this order. Both blocks open
// with two empty lines of their own, and the join also puts CR LF after the last line.
TEST(UpdateOffer, JoinedTextIsExact) {
    StringList lines = {OfferQuestion("Norvane", "1.06 (build 12)", "1.00 (build 31)")};
    const StringList block =
        OfferVersionBlock({"Verzia 1.06", "3. 3. 2026", "", "", {"Oprava", std::string("Nové"_cp)}});
    lines.insert(lines.end(), block.begin(), block.end());
    const StringList updater = OfferUpdaterBlock();
    lines.insert(lines.end(), updater.begin(), updater.end());

    const std::string expected =
        std::string("Vyšla nová verzia programu \"Norvane\". Nová verzia je \"[v 1.06 (build 12)]\" a vaša verzia je "
                    "\"[v 1.00 (build 31)]\". Prajete si automaticky stiahnuť a nainštalovať novú verziu programu?\r\n"
                    "\r\n\r\n[Verzia 1.06]\r\n(dátum vydania: 3. 3. 2026)\r\n-----\r\nOprava\r\nNové\r\n"
                    "\r\n\r\n+ Vyšla nová verzia aktualizačného programu \"VelnorUPD\".\r\n"_cp);
    EXPECT_EQ(JoinCrLf(lines), expected);
}

// However long the server's lines and however many its notes, the offer shows a bounded part of them.
TEST(UpdateOffer, ShowsAtMostTheBoundOfTheServersTexts) {
    const std::string longLine(kLongestShownServerText + 1, 'x');
    // The mark takes the place of the last permitted character, so a cut text is exactly as long
    // as the bound.
    const std::string cut = std::string(kLongestShownServerText - 1, 'x') + kEllipsis;
    StringList notes(kMostShownNotes + 1, "note");
    notes[0] = longLine;
    const StringList block = OfferVersionBlock({longLine, longLine, "", "", notes});
    // Two empty lines, the heading, the date and the dashes make five. After them come the
    // permitted notes and one line for the mark, so the heading is at index 2 and the first note
    // at index 5.
    ASSERT_EQ(block.size(), 5 + kMostShownNotes + 1);
    EXPECT_EQ(block[2], "[" + cut + "]");
    EXPECT_EQ(block[3], std::string("(dátum vydania: "_cp) + cut + ")");
    EXPECT_EQ(block[5], cut);
    EXPECT_EQ(block[5 + kMostShownNotes - 1], "note");
    EXPECT_EQ(block.back(), std::string(1, kEllipsis));
    // With one note fewer the list is exactly at its bound, which must not count as cut.
    notes.pop_back();
    EXPECT_EQ(OfferVersionBlock({"", "", "", "", notes}).back(), "note") << "no mark when nothing was left out";
    EXPECT_NE(OfferQuestion("Norvane", longLine, "1.00 (build 31)").find("\"[v " + cut + "]\""), std::string::npos);
    // A text exactly as long as the bound is shown whole.
    EXPECT_EQ(ShownServerText(std::string(kLongestShownServerText, 'y')), std::string(kLongestShownServerText, 'y'));
}

// The program key is written in lower case on the first line but unchanged in the version file's
// name on the fourth: "NorVane" gives "norvane" and "NorVanea0b1c.inst".
TEST(HandOverFiles, WrittenByteExact) {
    test::TempDir dir;
    const HandOver handOver{"NorVane", "norvane-1.exe", "Norvane.exe", "a0b1c", "1.06 (build 12)"};
    WriteHandOverFiles(dir.Path(), handOver);
    EXPECT_EQ(test::ReadFileBytes(dir / "inst.inst"),
              "norvane\r\nnorvane-1.exe\r\nNorvane.exe\r\nNorVanea0b1c.inst\r\n");
    EXPECT_EQ(test::ReadFileBytes(dir / "updating.temp"), "1.06 (build 12)\r\n");
}

#if !defined(_WIN32)
// Whoever can plant a link in the program folder must not get another file overwritten by the hand-over.
TEST(HandOverFiles, APlantedLinkIsReplacedNotFollowed) {
    test::TempDir dir;
    test::WriteFileBytes(dir / "victim", "keep me");
    std::filesystem::create_symlink(dir / "victim", dir / "inst.inst");
    // Writing through this link would create "nowhere", so the absence of that file shows the link
    // was not followed.
    std::filesystem::create_symlink(dir / "nowhere", dir / "updating.temp"); // dangling
    WriteHandOverFiles(dir.Path(), {"norvane", "n.exe", "Norvane.exe", "a0b1c", "1.06"});
    EXPECT_EQ(test::ReadFileBytes(dir / "victim"), "keep me");
    EXPECT_FALSE(std::filesystem::exists(dir / "nowhere"));
    for (const char* name : {"inst.inst", "updating.temp"}) {
        // symlink_status looks at the entry itself. Plain status would follow a link and accept
        // one that points to a regular file.
        EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(dir / name))) << name;
    }
    EXPECT_EQ(test::ReadFileBytes(dir / "updating.temp"), "1.06\r\n");
    std::vector<std::string> names = test::FolderNames(dir.Path());
    // Folder order is unspecified, so the names are sorted first. The exact list also shows that
    // no temporary file stayed behind.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"inst.inst", "updating.temp", "victim"}));
}

#endif

// The two files belong together: if updating.temp cannot be written, no inst.inst may remain for
// an updater to act on.
TEST(HandOverFiles, AFailedWriteLeavesNoHalfHandOver) {
    test::TempDir dir;
    std::filesystem::create_directory(dir / "updating.temp"); // cannot be written as a file
    EXPECT_THROW(WriteHandOverFiles(dir.Path(), {"norvane", "n", "Norvane.exe", "a0b1c", "1.06"}), Error);
    EXPECT_FALSE(std::filesystem::exists(dir / "inst.inst"));
}

// A missing file reads as no lines, while a path that exists but cannot be read as a file raises
// an error.
TEST(ReadTextLines, SplitsEveryLineEndAndRaisesForAFileThatCannotBeRead) {
    test::TempDir dir;
    test::WriteFileBytes(dir / "a.inst", "one\r\ntwo\nthree\rfour\r\n");
    EXPECT_EQ(ReadTextLines(dir / "a.inst"), (StringList{"one", "two", "three", "four"}));
    EXPECT_TRUE(ReadTextLines(dir / "missing.inst").empty());
    std::filesystem::create_directory(dir / "folder.inst");
    EXPECT_THROW((void)ReadTextLines(dir / "folder.inst"), Error);
}

/*
 * Pins the rules by which INI text is parsed, searched, changed and written back. Two tables feed
 * single lookups and integer texts to parameterised tests; the other tests take a text through
 * Parse, the write or erase calls and Text(). Many compare the exact bytes of Text(), which ends
 * lines with CR LF and puts an empty line after each section. The last two run random bytes and
 * very large input through the same calls.
 */
#include "store/IniFile.h"

#include <gtest/gtest.h>

#include <random>

using namespace norvane;
using namespace std::string_literals;

namespace {

// Passed as the default, so that an absent key can be told from one with an empty value: "k =  "
// reads as "", a bare "k" as this text.
constexpr std::string_view kMissing = "<missing>";

struct ReadCase {
    // A std::string and not a character pointer, so that a case can carry a NUL byte through the s
    // suffix.
    std::string text;
    std::string section;
    std::string key;
    std::string expected;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ReadCase. PrintToString escapes the control bytes.
void PrintTo(const ReadCase& c, std::ostream* os) {
    *os << testing::PrintToString(c.text) << " " << testing::PrintToString(c.section + "/" + c.key);
}

class IniReadingRules : public testing::TestWithParam<ReadCase> {};

TEST_P(IniReadingRules, ValueAsTheRulesSay) {
    const ReadCase& c = GetParam();
    EXPECT_EQ(IniFile::Parse(c.text).ReadString(c.section, c.key, kMissing), c.expected)
        << testing::PrintToString(c.text);
}

// Names and keys match without regard to case, also beyond ASCII, and the later duplicate wins. A
// later section hides an earlier one whole: with k in [A] and j in [a], k is missing. A NUL ends
// the text, so "k=a\0b" gives "a" and the next line is lost. Trimming takes spaces and control
// bytes such as 0x01 and 0x1F but not 0xA0. An unclosed "[B" opens no section, so the k after it
// still belongs to A.
INSTANTIATE_TEST_SUITE_P(
    Cases, IniReadingRules,
    testing::Values(
        ReadCase{"[A]\r\nk=v\r\n", "A", "k", "v"}, ReadCase{"[A]\nk=v", "A", "k", "v"},
        ReadCase{"[A]\rk=v", "A", "k", "v"}, ReadCase{"[A]\r\r\n\n\rk=v\r", "A", "k", "v"},
        ReadCase{"[A]\r\nk=a\0b\r\nj=w"s, "A", "k", "a"},
        ReadCase{"[A]\r\nk=a\0b\r\nj=w"s, "A", "j", std::string(kMissing)},
        ReadCase{" \t[ A \x01] \r\n \x01 k \t=\t v  \x1F", "A", "k", "v"},
        ReadCase{"k=v\r\n[A]", "", "k", std::string(kMissing)},
        ReadCase{"[A]\r\n;k=v", "A", "k", std::string(kMissing)},
        ReadCase{"[A]\r\n  ;k=v", "A", "k", std::string(kMissing)}, ReadCase{"[A]\r\nk=v=w", "A", "k", "v=w"},
        ReadCase{"[A]\r\nk =  ", "A", "k", ""}, ReadCase{"[A]\r\nk", "A", "k", std::string(kMissing)},
        ReadCase{"[A]\r\nK=1\r\nk=2", "A", "k", "2"}, ReadCase{"[A]\r\nk=1\r\n[a]\r\nk=2", "A", "k", "2"},
        ReadCase{"[A]\r\nk=1\r\n[a]\r\nj=2", "A", "k", std::string(kMissing)},
        ReadCase{"[\xE1\xE8\x9A]\r\nK\xDD=v", "\xC1\xC8\x8A", "k\xFD", "v"}, ReadCase{"[a]b]\r\nk=v", "a]b", "k", "v"},
        ReadCase{"[[x]\r\nk=v", "[x", "k", "v"}, ReadCase{"[;x]\r\nk=v", ";x", "k", "v"},
        ReadCase{"[x=y]\r\nk=v", "x=y", "k", "v"}, ReadCase{"[   ]\r\nk=v", "", "k", "v"},
        ReadCase{"[]\r\nk=v", "", "k", "v"}, ReadCase{"[A]\r\n\xA0k=v", "A", "k", std::string(kMissing)},
        ReadCase{"[A]\r\n\xA0k=v", "A", "\xA0k", "v"}, ReadCase{"[A]x\r\nk=v", "A", "k", std::string(kMissing)},
        ReadCase{"[A]\r\n[B\r\nk=v", "A", "k", "v"},
        // A UTF-8 byte-order mark counts only at the very start of the text.
        ReadCase{"\xEF\xBB\xBF[A]\r\nk=v", "A", "k", "v"}, ReadCase{"\xEF\xBB\xBF \t[A]\r\nk=v", "A", "k", "v"},
        ReadCase{"\xEF\xBB\xBF\xEF\xBB\xBF[A]\r\nk=v", "A", "k", std::string(kMissing)},
        ReadCase{"[A]\r\n\xEF\xBB\xBFk=v", "A", "\xEF\xBB\xBFk", "v"}));

// Sections whose names differ in case alone stay separate entries, each with its own spelling, and
// " Pc " is trimmed. Neither the stray key nor the commented header adds one.
TEST(IniFile, ListsEverySectionInFileOrder) {
    const IniFile ini = IniFile::Parse("x=1\r\n[PC]\r\n[pc]\r\n; [no]\r\n[ Pc ]\r\n");
    std::vector<std::string> names;
    for (const IniSection& section : ini.Sections()) {
        names.emplace_back(section.name);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"PC", "pc", "Pc"}));
}

struct IntegerCase {
    const char* text;
    // Empty where the text must be refused.
    std::optional<std::int32_t> value;
};

void PrintTo(const IntegerCase& c, std::ostream* os) {
    *os << '"' << c.text << '"';
}

class IniIntegers : public testing::TestWithParam<IntegerCase> {};

TEST_P(IniIntegers, DecimalOrHexadecimalThatFits) {
    EXPECT_EQ(ParseIniInteger(GetParam().text), GetParam().value) << GetParam().text;
}

// The sign stands before the prefix, so "-$10" is -16, and the whole text must be a number, so
// "12abc" is refused. Values beyond 32 signed bits are refused and not wrapped: "0x80000000" gives
// no value, though "-2147483648" does.
INSTANTIATE_TEST_SUITE_P(
    Cases, IniIntegers,
    testing::Values(IntegerCase{"0", 0}, IntegerCase{"17", 17}, IntegerCase{"-1", -1}, IntegerCase{"+7", 7},
                    IntegerCase{"0x200", 512}, IntegerCase{"0X1f", 31}, IntegerCase{"$10", 16},
                    IntegerCase{"-$10", -16}, IntegerCase{"0x0", 0}, IntegerCase{"007", 7},
                    IntegerCase{"2147483647", 2147483647}, IntegerCase{"-2147483648", INT32_MIN},
                    IntegerCase{"0x7FFFFFFF", 2147483647}, IntegerCase{"2147483648", std::nullopt},
                    IntegerCase{"0x80000000", std::nullopt}, IntegerCase{"99999999999999999999", std::nullopt},
                    IntegerCase{"", std::nullopt}, IntegerCase{"abc", std::nullopt}, IntegerCase{"-", std::nullopt},
                    IntegerCase{"0x", std::nullopt}, IntegerCase{"$", std::nullopt}, IntegerCase{"1 2", std::nullopt},
                    IntegerCase{"12abc", std::nullopt}, IntegerCase{"1.5", std::nullopt},
                    IntegerCase{"x10", std::nullopt}, IntegerCase{"--1", std::nullopt}));

TEST(IniFile, BooleansAndIntegersFallBackToTheDefault) {
    const IniFile ini = IniFile::Parse("[S]\r\nzero=0\r\nhex=0x0\r\ntwo=2\r\nword=abc\r\nempty=\r\nbig=4294967296\r\n");
    EXPECT_FALSE(ini.ReadBool("s", "zero", true));
    EXPECT_FALSE(ini.ReadBool("s", "hex", true));
    EXPECT_TRUE(ini.ReadBool("s", "two", false));
    // A value that does not parse counts like a missing one; 4294967296 is 2^32 and does not fit.
    // Reading with both defaults shows that the answer is the default and not a fixed value.
    for (const char* key : {"word", "empty", "big", "missing"}) {
        EXPECT_TRUE(ini.ReadBool("S", key, true)) << key;
        EXPECT_FALSE(ini.ReadBool("S", key, false)) << key;
        EXPECT_EQ(ini.ReadInteger("S", key, -5), -5) << key;
    }
    // The key exists in [S], but a lookup does not reach into other sections.
    EXPECT_EQ(ini.ReadInteger("missing", "zero", 3), 3);
    EXPECT_EQ(ini.ReadString("missing", "zero"), "");
}

TEST(IniFile, WritingRegeneratesTheWholeText) {
    // The input mixes CR, LF and CR LF. Comments, empty lines and whatever precedes the first
    // section are dropped, while a line without "=" is kept, trimmed, and so are both duplicates
    // of k.
    IniFile ini = IniFile::Parse("; head\r\nstray=1\r\n[A]\n; c\n\n  held line  \rk = v \n[ B ]\r\nk=1\r\nK=2\r\n");
    EXPECT_EQ(ini.Text(), "[A]\r\nheld line\r\nk=v\r\n\r\n[B]\r\nk=1\r\nK=2\r\n\r\n");

    // Changes the later duplicate, the one that reading would return, and keeps its spelling: K=2
    // becomes K=3 and k=1 stays.
    ini.WriteString("b", "k", "3");
    ini.WriteInteger("A", "n", -42);
    ini.WriteBool("New", "flag", false);
    EXPECT_EQ(ini.Text(), "[A]\r\nheld line\r\nk=v\r\nn=-42\r\n\r\n[B]\r\nk=1\r\nK=3\r\n\r\n[New]\r\nflag=0\r\n\r\n");
}

TEST(IniFile, NewSectionKeepsItsNameAsPassedAndReadsBackTrimmed) {
    IniFile ini;
    EXPECT_EQ(ini.Text(), "");
    ini.WriteString("  X ", "k", "v");
    // Finds the section made above despite the other case, so no second one appears. The spaces
    // around the value are written as passed and are lost only when the text is parsed again.
    ini.WriteString("  x ", "j", " w ");
    EXPECT_EQ(ini.Text(), "[  X ]\r\nk=v\r\nj= w \r\n\r\n");
    const IniFile again = IniFile::Parse(ini.Text());
    EXPECT_EQ(again.Sections().at(0).name, "X");
    EXPECT_EQ(again.ReadString("x", "j"), "w");
}

TEST(IniFile, ErasingActsOnTheLaterDuplicate) {
    IniFile ini = IniFile::Parse("[PC]\r\nk=1\r\n[pc]\r\nk=2\r\n");
    // Both sections match, and just the later one goes, so the earlier [PC] with k=1 comes to
    // light again. A second call is needed to remove that one.
    ini.EraseSection("Pc");
    EXPECT_EQ(ini.Text(), "[PC]\r\nk=1\r\n\r\n");
    ini.EraseSection("none");
    ini.EraseSection("PC");
    EXPECT_EQ(ini.Text(), "");
}

TEST(IniFile, LineBreaksInWrittenTextsCannotForgeLines) {
    IniFile ini;
    // Each CR, LF and NUL becomes one space, so "a\r\nb" turns into "a  b" with two. Written raw,
    // this value would read back as a section [Other] with a key of its own.
    ini.WriteString("a\r\nb", "k", "x\n[Other]\r\nmac=1\0z"s);
    EXPECT_EQ(ini.Text(), "[a  b]\r\nk=x [Other]  mac=1 z\r\n\r\n");
    // The name passed here still has its line break but must find the section stored under the
    // cleaned name, or a second one would be added.
    ini.WriteString("a\r\nb", "j", "y");
    EXPECT_EQ(ini.Sections().size(), 1u);
    EXPECT_EQ(IniFile::Parse(ini.Text()).Sections().size(), 1u);
}

TEST(IniFile, UnchangedBytesAreWrittenBackUnchanged) {
    // Already in the form that Text() produces, so a difference could only come from altered
    // bytes. The last line has no "=" and is held as it is.
    const std::string text = "[\x81\x83\x88\x90\x98\xFF]\r\n\x80=\x81\xA0\r\n\x9F\x7F\r\n\r\n";
    EXPECT_EQ(IniFile::Parse(text).Text(), text);
}

// Random bytes, weighted toward the characters the rules care about, must parse to something
// that writes and re-reads to the same text, with every name, key and value trimmed.
TEST(IniFile, GarbageParsesToAStableText) {
    // The length is given because the set ends with a NUL, at which a view made from the bare
    // literal would stop.
    constexpr std::string_view kSpecial("[]=; \t\r\n\x01\x80\x81\xA0\xFF\0", 14);
    // With a fixed seed, and the engine's output used directly, each run tests the same texts and
    // a failure can be repeated.
    std::mt19937 random(20240611);
    for (int round = 0; round < 300; ++round) {
        // Lengths run from 0 to 2999, so an empty text can occur.
        std::string garbage(random() % 3000, '\0');
        for (char& c : garbage) {
            c = random() % 2 == 0 ? kSpecial[random() % kSpecial.size()] : static_cast<char>(random() % 256);
        }
        const std::string text = IniFile::Parse(garbage).Text();
        const IniFile reread = IniFile::Parse(text);
        // Compares the second writing with the first and not with the garbage, since parsing drops
        // comments and empty lines.
        ASSERT_EQ(reread.Text(), text) << testing::PrintToString(garbage);
        for (const IniSection& section : reread.Sections()) {
            EXPECT_EQ(TrimIniText(section.name), section.name);
            for (const IniEntry& entry : section.entries) {
                EXPECT_EQ(TrimIniText(entry.key), entry.key);
                EXPECT_EQ(TrimIniText(entry.value), entry.value);
            }
        }
    }
}

TEST(IniFile, HugeLineAndManySections) {
    // One line of 8 MiB, to show that a value is not cut at some line length.
    std::string text = "[A]\r\nk=" + std::string(8 << 20, 'x') + "\r\n";
    for (int i = 0; i < 100000; ++i) {
        text += "[s" + std::to_string(i) + "]\n";
    }
    const IniFile ini = IniFile::Parse(text);
    EXPECT_EQ(ini.ReadString("a", "k").size(), 8u << 20);
    // The 100000 numbered sections and [A].
    EXPECT_EQ(ini.Sections().size(), 100001u);
}

} // namespace

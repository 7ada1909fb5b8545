/*
 * Checks the small text helpers: searching a list, reading and writing numbers, replacing
 * characters, splitting lines and encoding Windows-1250 literals. The cases are independent and
 * share no state. Version texts recur because they are compared as plain numbers, with an outcome
 * that is easy to get wrong.
 */
#include "common/TextRoutines.h"
#include "common/Cp1250Literal.h"
#include "common/Error.h"

#include <gtest/gtest.h>

#include <ostream>

using namespace norvane;

TEST(FindInList, ContainingAndExactModes) {
    const StringList catalogue = {"00001 1.04 (build 2)", "00002 11.05 (build 3)", "00003 1.05 (build 3)"};
    EXPECT_EQ(FindInList("1.05 (build 3)", catalogue, true), 1);  // the first line from the top
    EXPECT_EQ(FindInList("1.05 (BUILD 3)", catalogue, true), -1); // exact case when containing
    EXPECT_EQ(FindInList("", catalogue, true), -1);
    EXPECT_EQ(FindInList("x", {}, true), -1);
    EXPECT_EQ(FindInList("x", {}, false), -1);

    // Without containing, the whole line must match and ASCII letter case is ignored. An empty
    // text then finds an empty line, whereas in containing mode it finds nothing.
    const StringList names = {"abc", "\xE1", ""};
    EXPECT_EQ(FindInList("ABC", names, false), 0);
    EXPECT_EQ(FindInList("\xC1", names, false), -1); // Á is not folded to á
    EXPECT_EQ(FindInList("ab", names, false), -1);
    EXPECT_EQ(FindInList("", names, false), 2);
}

// In "1.00 (build 31)" the dot becomes a comma and the letters, spaces and brackets drop out,
// leaving "1,0031". A plus sign is dropped too.
TEST(KeepNumberChars, KeepsDigitsCommaMinusAndTurnsDots) {
    EXPECT_EQ(KeepNumberChars("1.00 (build 31)"), "1,0031");
    EXPECT_EQ(KeepNumberChars("-12.5 KB"), "-12,5");
    EXPECT_EQ(KeepNumberChars("+a[\xE1]"), "");
}

struct NumberCase {
    const char* text;
    long double value;
};

// Names each case by its text, so that the test's name stays the same from build to build.
void PrintTo(const NumberCase& c, std::ostream* os) {
    *os << testing::PrintToString(c.text);
}

class TextToNumberTest : public testing::TestWithParam<NumberCase> {};

// The comparison is exact, so expected fractions carry the L suffix. A double literal such as
// 1.0031 would differ wherever long double is wider.
TEST_P(TextToNumberTest, Reads) {
    EXPECT_EQ(TextToNumber(GetParam().text), GetParam().value) << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(Cases, TextToNumberTest,
                         testing::Values(NumberCase{"", 0}, NumberCase{"abc", 0}, NumberCase{"-", 0},
                                         NumberCase{"5,", 5}, NumberCase{",5", 0.5L}, NumberCase{",", 0},
                                         NumberCase{"-,", 0}, NumberCase{"1.00 (build 31)", 1.0031L},
                                         NumberCase{"1.05 (build 3)", 1.053L}, NumberCase{"1.06 (build 12)", 1.0612L},
                                         NumberCase{"-12.5 KB", -12.5L}, NumberCase{"1.0031", 1.0031L}));

// The build digits run on after the decimals: build 12 gives 1.0512 and build 3 gives 1.053, so
// the higher build is the smaller number.
TEST(TextToNumber, SameNumberFromDifferentVersionTexts) {
    EXPECT_EQ(TextToNumber("1.00 (build 31)"), TextToNumber("1.0031"));
    EXPECT_LT(TextToNumber("1.05 (build 12)"), TextToNumber("1.05 (build 3)"));
}

// Once filtered, a second separator or a minus anywhere but in front makes the text no number:
// "v1.0 - 2" leaves "1,0-2".
TEST(TextToNumber, RejectsWhatIsNotANumber) {
    for (const char* text : {"1.2.3", "1-2", "--1", "1,2,", "v1.0 - 2"}) {
        EXPECT_THROW((void)TextToNumber(text), ConversionError) << text;
    }
}

// Halves round away from zero, so 123456789.125 ends in 13. A value that rounds to zero loses its
// minus, and 999999.999 carries into a new group of digits.
TEST(FormatNumber, PatternWithSlovakSeparators) {
    const struct {
        long double value;
        const char* text;
    } cases[] = {{1234.5L, "1 234,50"},
                 {0.004L, "0,00"},
                 {0.005L, "0,01"},
                 {1.005L, "1,01"},
                 {0, "0,00"},
                 {-1234.5L, "-1 234,50"},
                 {1024, "1 024,00"},
                 {999999.999L, "1 000 000,00"},
                 {29.296875L, "29,30"},
                 {-0.001L, "0,00"},
                 {123456789.125L, "123 456 789,13"}};
    for (const auto& c : cases) {
        EXPECT_EQ(FormatNumber(c.value, " ", ","), c.text) << static_cast<double>(c.value);
    }
    EXPECT_EQ(FormatNumber(1234567.891L, ",", "."), "1,234,567.89");
}

TEST(ReplaceChar, ReplacesEveryOccurrence) {
    EXPECT_EQ(ReplaceChar("http://a/b/c.exe", '/', '\\'), "http:\\\\a\\b\\c.exe");
    EXPECT_EQ(ReplaceChar("", '/', '\\'), "");
}

// CR LF is one line end, but LF CR is two. A line end closes its line and does not open another,
// so a trailing one adds no empty entry.
TEST(SplitLines, EveryLineEnd) {
    EXPECT_EQ(SplitLines("a\r\nb\nc\rd"), (StringList{"a", "b", "c", "d"}));
    EXPECT_EQ(SplitLines("a\r\n"), (StringList{"a"}));
    EXPECT_EQ(SplitLines("a\r\n\r\n"), (StringList{"a", ""}));
    EXPECT_EQ(SplitLines("\n\r"), (StringList{"", ""}));
    EXPECT_EQ(SplitLines(""), StringList{});
}

// The expected literals are split because a hex escape takes in every hex digit after it: \xFD
// followed directly by "c" would be read as one longer number.
TEST(Cp1250Literal, EncodesSlovakText) {
    EXPECT_EQ("Rýchlosť"_cp, "R\xFD"
                             "chlos\x9D");
    EXPECT_EQ("Nazoaj chcete označenú položku zmazať?"_cp, "Nazoaj chcete ozna\xE8"
                                                           "en\xFA polo\x9Eku zmaza\x9D?");
}

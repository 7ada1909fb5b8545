/*
 * Checks the conversions between CP1250 bytes and Unicode in both directions, for single
 * characters, UTF-8 strings, letter case and file paths. The tests share no state. A character
 * outside the code page is treated in two ways: the lossy conversions put a question mark in its
 * place, while the exact ones report that it cannot be encoded.
 */
#include "common/CodePage.h"
#include "common/PathText.h"
#include "platform/NativeText.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace norvane;

TEST(CodePage, RoundTripsEveryDefinedByte) {
    // ToUnicode returns 0 for an undefined byte, so byte 0 could not be told from one and the loop
    // starts at 1.
    for (int b = 1; b < 256; ++b) {
        const char32_t cp = cp1250::ToUnicode(static_cast<unsigned char>(b));
        if (cp == 0) {
            continue;
        }
        unsigned char back = 0;
        ASSERT_TRUE(cp1250::FromUnicode(cp, back)) << b;
        EXPECT_EQ(back, b);
    }
    for (int undefined : {0x81, 0x83, 0x88, 0x90, 0x98}) {
        EXPECT_EQ(cp1250::ToUnicode(static_cast<unsigned char>(undefined)), 0u);
    }
}

TEST(CodePage, Utf8Conversions) {
    // The literal is split because c is a hex digit and would otherwise be read as part of the
    // \xFD escape.
    EXPECT_EQ(cp1250::ToUtf8("R\xFD"
                             "chlos\x9D"),
              "Rýchlos"
              "\xC5\xA5"); // ť is U+0165
    EXPECT_EQ(cp1250::FromUtf8("žltý kôň"), "\x9Elt\xFD k\xF4\xF2");
    // One question mark stands for one character, not for one byte: six UTF-8 bytes give two
    // marks.
    EXPECT_EQ(cp1250::FromUtf8("日本"), "??");
    EXPECT_EQ(cp1250::FromUtf8("\xFF"
                               "a"),
              "?a"); // malformed UTF-8
    EXPECT_TRUE(cp1250::CanEncodeUtf8("Čičmany €"));
    EXPECT_FALSE(cp1250::CanEncodeUtf8("Łódź ß ø")); // ø is not in the code page
    EXPECT_EQ(cp1250::ToUtf8("\x81"), "\xEF\xBF\xBD");
    EXPECT_EQ(cp1250::ToUtf8("\x80\x9A"), "€š"); // three bytes and two
}

TEST(CodePage, UpperCaseOfAccentedLetters) {
    EXPECT_EQ(cp1250::ToUpper(cp1250::FromUtf8("žluťoučký kůň ščřďňľĺŕ")), cp1250::FromUtf8("ŽLUŤOUČKÝ KŮŇ ŠČŘĎŇĽĹŔ"));
    EXPECT_TRUE(cp1250::EqualsNoCase(cp1250::FromUtf8("Počítač"), cp1250::FromUtf8("POČÍTAČ")));
    EXPECT_FALSE(cp1250::EqualsNoCase("a", "b"));
    EXPECT_EQ(cp1250::ToUpper(static_cast<unsigned char>(0xDF)), 0xDF); // ß has no single capital
}

TEST(CodePage, PathsAsMessageTextAndAsExactText) {
    const std::filesystem::path folder = PathFromUtf8("/home/jana/Stiahnuté/Norvane");
    EXPECT_EQ(PathText(folder), "/home/jana/Stiahnut\xE9/Norvane");
    EXPECT_EQ(PathTextExact(folder), "/home/jana/Stiahnut\xE9/Norvane");
    const std::filesystem::path foreign = PathFromUtf8("/tmp/\xC3\xB8ks");
    EXPECT_EQ(PathText(foreign), "/tmp/?ks");
    EXPECT_EQ(PathTextExact(foreign), std::nullopt);
}

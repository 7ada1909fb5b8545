#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

// Windows-1250 is the code page of every text the program stores or shows; the core keeps
// those bytes unchanged and converts only at its edges.
namespace norvane::cp1250 {

// The code points of bytes 0x80 to 0xFF; 0 for the five bytes the code page leaves undefined.
inline constexpr std::array<char16_t, 128> kHighHalf = {
    0x20AC, 0x0000, 0x201A, 0x0000, 0x201E, 0x2026, 0x2020, 0x2021, //
    0x0000, 0x2030, 0x0160, 0x2039, 0x015A, 0x0164, 0x017D, 0x0179, //
    0x0000, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, //
    0x0000, 0x2122, 0x0161, 0x203A, 0x015B, 0x0165, 0x017E, 0x017A, //
    0x00A0, 0x02C7, 0x02D8, 0x0141, 0x00A4, 0x0104, 0x00A6, 0x00A7, //
    0x00A8, 0x00A9, 0x015E, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x017B, //
    0x00B0, 0x00B1, 0x02DB, 0x0142, 0x00B4, 0x00B5, 0x00B6, 0x00B7, //
    0x00B8, 0x0105, 0x015F, 0x00BB, 0x013D, 0x02DD, 0x013E, 0x017C, //
    0x0154, 0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7, //
    0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD, 0x00CE, 0x010E, //
    0x0110, 0x0143, 0x0147, 0x00D3, 0x00D4, 0x0150, 0x00D6, 0x00D7, //
    0x0158, 0x016E, 0x00DA, 0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF, //
    0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7, //
    0x010D, 0x00E9, 0x0119, 0x00EB, 0x011B, 0x00ED, 0x00EE, 0x010F, //
    0x0111, 0x0144, 0x0148, 0x00F3, 0x00F4, 0x0151, 0x00F6, 0x00F7, //
    0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9, //
};

// The Unicode code point of a Windows-1250 byte; 0 for the five bytes the code page leaves undefined.
[[nodiscard]] constexpr char32_t ToUnicode(unsigned char byte) {
    return byte < 0x80 ? char32_t{byte} : char32_t{kHighHalf[byte - 0x80]};
}

// The Windows-1250 byte of a code point; false when the code page cannot hold it.
[[nodiscard]] constexpr bool FromUnicode(char32_t codePoint, unsigned char& byte) {
    if (codePoint < 0x80) {
        byte = static_cast<unsigned char>(codePoint);
        return true;
    }
    for (std::size_t i = 0; i < kHighHalf.size(); ++i) {
        if (kHighHalf[i] != 0 && kHighHalf[i] == codePoint) {
            byte = static_cast<unsigned char>(0x80 + i);
            return true;
        }
    }
    return false;
}

// Upper case of one byte: ASCII letters and the accented letters of the code page.
[[nodiscard]] unsigned char ToUpper(unsigned char byte);
[[nodiscard]] std::string ToUpper(std::string_view text);

// Equal without regard to letter case, as names and keys are compared.
[[nodiscard]] bool EqualsNoCase(std::string_view a, std::string_view b);

// UTF-8 from Windows-1250 bytes; undefined bytes become U+FFFD.
[[nodiscard]] std::string ToUtf8(std::string_view text);
void AppendUtf8(std::string& out, std::string_view text);

// UTF-16, as toolkits keep texts, from Windows-1250 bytes: one character per byte, undefined bytes
// become U+FFFD.
[[nodiscard]] std::u16string ToUtf16(std::string_view text);

// Windows-1250 from UTF-8; characters the code page cannot hold (and malformed UTF-8) become '?'.
[[nodiscard]] std::string FromUtf8(std::string_view utf8);

// True when every character of the UTF-8 text has a Windows-1250 byte.
[[nodiscard]] bool CanEncodeUtf8(std::string_view utf8);

} // namespace norvane::cp1250

/*
 * Converts text between Windows-1250 bytes and UTF-8 or UTF-16, and folds letter case byte by
 * byte. Case folding reads one 256-entry table built at compile time; the conversions go through
 * ToUnicode and FromUnicode, so both directions rest on the same code points. A character that
 * cannot be mapped is replaced, by U+FFFD on the way out and by '?' on the way in, and raises no
 * error.
 */
#include "common/CodePage.h"

#include "common/Utf8.h"

#include <array>
#include <utility>

namespace norvane::cp1250 {
namespace {

// Lower-case letter bytes above 127 and their capitals.
constexpr std::array<std::pair<unsigned char, unsigned char>, 40> kUpperPairs = {{
    {0x9A, 0x8A}, {0x9C, 0x8C}, {0x9D, 0x8D}, {0x9E, 0x8E}, {0x9F, 0x8F}, {0xB3, 0xA3}, {0xB9, 0xA5}, {0xBA, 0xAA},
    {0xBE, 0xBC}, {0xBF, 0xAF}, {0xE0, 0xC0}, {0xE1, 0xC1}, {0xE2, 0xC2}, {0xE3, 0xC3}, {0xE4, 0xC4}, {0xE5, 0xC5},
    {0xE6, 0xC6}, {0xE7, 0xC7}, {0xE8, 0xC8}, {0xE9, 0xC9}, {0xEA, 0xCA}, {0xEB, 0xCB}, {0xEC, 0xCC}, {0xED, 0xCD},
    {0xEE, 0xCE}, {0xEF, 0xCF}, {0xF0, 0xD0}, {0xF1, 0xD1}, {0xF2, 0xD2}, {0xF3, 0xD3}, {0xF4, 0xD4}, {0xF5, 0xD5},
    {0xF6, 0xD6}, {0xF8, 0xD8}, {0xF9, 0xD9}, {0xFA, 0xDA}, {0xFB, 0xDB}, {0xFC, 0xDC}, {0xFD, 0xDD}, {0xFE, 0xDE},
}};

// Starts from identity with a to z moved down by 32, then overwrites the paired bytes, so a byte
// in neither group maps to itself.
constexpr std::array<unsigned char, 256> MakeUpperTable() {
    std::array<unsigned char, 256> table{};
    for (int i = 0; i < 256; ++i) {
        table[i] = static_cast<unsigned char>(i >= 'a' && i <= 'z' ? i - 32 : i);
    }
    for (const auto& [lower, upper] : kUpperPairs) {
        table[lower] = upper;
    }
    return table;
}

constexpr std::array<unsigned char, 256> kUpper = MakeUpperTable();

} // namespace

unsigned char ToUpper(unsigned char byte) {
    return kUpper[byte];
}

std::string ToUpper(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        // The cast matters where char is signed: byte 0xE1 would otherwise become index -31.
        c = static_cast<char>(kUpper[static_cast<unsigned char>(c)]);
    }
    return out;
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
    // Folding maps one byte to one byte, so texts of different length can never match.
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (kUpper[static_cast<unsigned char>(a[i])] != kUpper[static_cast<unsigned char>(b[i])]) {
            return false;
        }
    }
    return true;
}

void AppendUtf8(std::string& out, std::string_view text) {
    out.reserve(out.size() + text.size());
    std::size_t ascii = 0; // plain ASCII, the usual text, goes over in one piece
    while (ascii < text.size() && static_cast<unsigned char>(text[ascii]) < 0x80) {
        ++ascii;
    }
    out.append(text.substr(0, ascii));
    for (const char c : text.substr(ascii)) {
        const char32_t cp = ToUnicode(static_cast<unsigned char>(c));
        // ToUnicode gives 0 for an undefined byte and for a real NUL alike, so the source byte
        // decides: 0x81 becomes U+FFFD, 0x00 stays NUL.
        utf8::AppendBmp(out, cp == 0 && c != '\0' ? char32_t{0xFFFD} : cp);
    }
}

std::string ToUtf8(std::string_view text) {
    std::string out;
    AppendUtf8(out, text);
    return out;
}

std::u16string ToUtf16(std::string_view text) {
    std::u16string out;
    out.reserve(text.size());
    for (const char c : text) {
        const char32_t cp = ToUnicode(static_cast<unsigned char>(c));
        out += static_cast<char16_t>(cp == 0 && c != '\0' ? char32_t{0xFFFD} : cp);
    }
    return out;
}

std::string FromUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    std::size_t pos = 0;
    while (pos < text.size()) {
        char32_t cp = 0;
        unsigned char byte = 0;
        // Decode moves pos even when it fails, which is what ends the loop. The bytes E2 41 42
        // give "?AB", because the failed sequence stops before 41.
        out += utf8::Decode(text, pos, cp) && FromUnicode(cp, byte) ? static_cast<char>(byte) : '?';
    }
    return out;
}

bool CanEncodeUtf8(std::string_view text) {
    std::size_t pos = 0;
    while (pos < text.size()) {
        char32_t cp = 0;
        unsigned char byte = 0;
        // The same two steps as in FromUtf8, so true means that FromUtf8 would put in no '?' of
        // its own; an empty text gives true.
        if (!utf8::Decode(text, pos, cp) || !FromUnicode(cp, byte)) {
            return false;
        }
    }
    return true;
}

} // namespace norvane::cp1250

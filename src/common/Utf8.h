#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// UTF-8 is the encoding of the source files, the terminal and the file system; these are the one
// decoder and encoder the code page conversions share, at compile time and at run time.
namespace norvane::utf8 {

// Decodes the sequence at text[pos] and moves pos past it; false for a malformed or cut sequence,
// with pos moved past the bytes that were looked at.
[[nodiscard]] constexpr bool Decode(std::string_view text, std::size_t& pos, char32_t& out) {
    const auto lead = static_cast<unsigned char>(text[pos]);
    std::size_t length = 0;
    if (lead < 0x80) {
        out = lead;
        ++pos;
        return true;
    }
    if ((lead & 0xE0) == 0xC0) {
        length = 2;
        out = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        out = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        out = lead & 0x07;
    } else {
        ++pos;
        return false;
    }
    if (pos + length > text.size()) {
        pos = text.size();
        return false;
    }
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[pos + i]);
        if ((next & 0xC0) != 0x80) {
            pos += i;
            return false;
        }
        out = (out << 6) | (next & 0x3F);
    }
    pos += length;
    return true;
}

// Appends a code point of the Basic Multilingual Plane, where every Windows-1250 character lies.
inline void AppendBmp(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

} // namespace norvane::utf8

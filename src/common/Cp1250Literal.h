#pragma once

#include <cstddef>
#include <string_view>

// Source files are UTF-8, the program's texts are Windows-1250: "Zmazať"_cp turns a literal
// into its Windows-1250 bytes at compile time, and refuses to compile a character the code
// page cannot hold.
namespace norvane {

template <std::size_t N> struct Cp1250Literal {
    char data[N]{};
    std::size_t size = 0;

    consteval Cp1250Literal(const char (&utf8)[N]) {
        std::size_t pos = 0;
        while (pos + 1 < N) {
            const auto lead = static_cast<unsigned char>(utf8[pos]);
            char32_t cp = 0;
            std::size_t length = 1;
            if (lead < 0x80) {
                cp = lead;
            } else if ((lead & 0xE0) == 0xC0) {
                length = 2;
                cp = lead & 0x1F;
            } else if ((lead & 0xF0) == 0xE0) {
                length = 3;
                cp = lead & 0x0F;
            } else {
                throw "character outside Windows-1250";
            }
            for (std::size_t i = 1; i < length; ++i) {
                cp = (cp << 6) | (static_cast<unsigned char>(utf8[pos + i]) & 0x3F);
            }
            pos += length;
            data[size++] = static_cast<char>(Encode(cp));
        }
    }

    static consteval unsigned char Encode(char32_t cp) {
        constexpr char16_t high[128] = {
            0x20AC, 0,      0x201A, 0,      0x201E, 0x2026, 0x2020, 0x2021, 0,      0x2030, 0x0160, 0x2039, 0x015A,
            0x0164, 0x017D, 0x0179, 0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0,      0x2122,
            0x0161, 0x203A, 0x015B, 0x0165, 0x017E, 0x017A, 0x00A0, 0x02C7, 0x02D8, 0x0141, 0x00A4, 0x0104, 0x00A6,
            0x00A7, 0x00A8, 0x00A9, 0x015E, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x017B, 0x00B0, 0x00B1, 0x02DB, 0x0142,
            0x00B4, 0x00B5, 0x00B6, 0x00B7, 0x00B8, 0x0105, 0x015F, 0x00BB, 0x013D, 0x02DD, 0x013E, 0x017C, 0x0154,
            0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7, 0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD,
            0x00CE, 0x010E, 0x0110, 0x0143, 0x0147, 0x00D3, 0x00D4, 0x0150, 0x00D6, 0x00D7, 0x0158, 0x016E, 0x00DA,
            0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF, 0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7,
            0x010D, 0x00E9, 0x0119, 0x00EB, 0x011B, 0x00ED, 0x00EE, 0x010F, 0x0111, 0x0144, 0x0148, 0x00F3, 0x00F4,
            0x0151, 0x00F6, 0x00F7, 0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9};
        if (cp < 0x80) {
            return static_cast<unsigned char>(cp);
        }
        for (int i = 0; i < 128; ++i) {
            if (high[i] != 0 && high[i] == cp) {
                return static_cast<unsigned char>(0x80 + i);
            }
        }
        throw "character outside Windows-1250";
    }
};

template <Cp1250Literal L> consteval std::string_view operator""_cp() {
    return {L.data, L.size};
}

} // namespace norvane

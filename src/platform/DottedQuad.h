#pragma once

#include <cstdint>
#include <string>

namespace norvane {

// Four octets as decimal text, without the system's formatting machinery: the common case of every
// address a wake reports.
[[nodiscard]] inline std::string DottedQuad(const std::uint8_t* octets) {
    std::string text;
    for (int i = 0; i < 4; ++i) {
        if (i > 0) {
            text += '.';
        }
        const unsigned octet = octets[i];
        if (octet >= 100) {
            text += static_cast<char>('0' + octet / 100);
        }
        if (octet >= 10) {
            text += static_cast<char>('0' + octet / 10 % 10);
        }
        text += static_cast<char>('0' + octet % 10);
    }
    return text;
}

} // namespace norvane

/*
 * Turns a MAC text into six bytes and repeats them into the payload that wakes a machine.
 */
#include "wol/MagicPacket.h"

#include "common/TextRoutines.h"

#include <cstring>

namespace norvane {

std::optional<MacBytes> MacTextToBytes(std::string_view macText) {
    std::array<char, 12> digits{};
    std::size_t count = 0;
    for (const char c : macText) {
        if (c != '-' && c != ':') {
            digits[count++] = c;
            // Stops before the index can pass the array; characters after the twelfth are ignored.
            // Blanks count as characters.
            if (count == digits.size()) {
                break;
            }
        }
    }
    if (count < digits.size()) {
        return std::nullopt;
    }
    MacBytes mac{};
    for (std::size_t i = 0; i < mac.size(); ++i) {
        const int high = HexDigitValue(digits[2 * i]);
        const int low = HexDigitValue(digits[2 * i + 1]);
        // "1A" gives 1 << 4 | 10 = 26. A bad pair does not reject the whole text.
        mac[i] = (high < 0 || low < 0) ? std::uint8_t{0} : static_cast<std::uint8_t>(high << 4 | low);
    }
    return mac;
}

MagicPacket MagicPacketPayload(const MacBytes& mac) {
    MagicPacket packet;
    std::memset(packet.data(), 0xFF, 6);
    // Offsets run 6, 12 and so on to 96, which fills the 102 bytes exactly.
    for (std::size_t offset = 6; offset < packet.size(); offset += mac.size()) {
        std::memcpy(packet.data() + offset, mac.data(), mac.size());
    }
    return packet;
}

} // namespace norvane

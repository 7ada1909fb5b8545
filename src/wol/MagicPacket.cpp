#include "wol/MagicPacket.h"

namespace norvane {
namespace {

// Only ASCII hexadecimal digits count; every other byte, whatever the code page, is not one.
int HexDigitValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    return -1;
}

} // namespace

std::optional<MacBytes> MacTextToBytes(std::string_view macText) {
    std::array<char, 12> digits{};
    std::size_t count = 0;
    for (const char c : macText) {
        if (c != '-' && c != ':') {
            digits[count++] = c;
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
        mac[i] = (high < 0 || low < 0) ? std::uint8_t{0} : static_cast<std::uint8_t>(high << 4 | low);
    }
    return mac;
}

MagicPacket MagicPacketPayload(const MacBytes& mac) {
    MagicPacket packet{};
    for (std::size_t i = 0; i < 6; ++i) {
        packet[i] = 0xFF;
    }
    for (std::size_t i = 6; i < packet.size(); ++i) {
        packet[i] = mac[(i - 6) % mac.size()];
    }
    return packet;
}

} // namespace norvane

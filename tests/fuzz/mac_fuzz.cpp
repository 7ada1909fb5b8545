/*
 * Checks MacTextToBytes and MagicPacketPayload against a second, simpler reading of the same text
 * and aborts when the two differ.
 */
#include "wol/MagicPacket.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

void Require(bool condition) {
    if (!condition) {
        std::abort();
    }
}

int HexValue(char c) {
    const std::string_view digits = "0123456789abcdef";
    const char lower = (c >= 'A' && c <= 'F') ? static_cast<char>(c - 'A' + 'a') : c;
    const std::size_t at = digits.find(lower);
    return at == std::string_view::npos ? -1 : static_cast<int>(at);
}

} // namespace

// Compared with a plain reading of the rule: separators out, twelve characters in pairs.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    std::string kept;
    for (const char c : input) {
        if (c != '-' && c != ':') {
            kept += c;
        }
    }
    const auto mac = norvane::MacTextToBytes(input);
    // The length alone decides: a text of twelve bad characters still gives an address, and
    // characters past the twelfth are ignored.
    Require(mac.has_value() == (kept.size() >= 12));
    if (!mac) {
        return 0;
    }
    for (std::size_t i = 0; i < 6; ++i) {
        const int high = HexValue(kept[2 * i]);
        const int low = HexValue(kept[2 * i + 1]);
        // One bad digit zeroes the whole byte: "1G" gives 0, while "1f" gives 1 * 16 + 15 = 31.
        Require((*mac)[i] == ((high < 0 || low < 0) ? 0 : high * 16 + low));
    }
    const norvane::MagicPacket packet = norvane::MagicPacketPayload(*mac);
    for (std::size_t i = 0; i < packet.size(); ++i) {
        // After six bytes of 0xFF the address repeats: byte 12 is (12 - 6) % 6 = 0, its first byte
        // again.
        Require(packet[i] == (i < 6 ? 0xFF : (*mac)[(i - 6) % 6]));
    }
    return 0;
}

#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace norvane::test {

// The bytes a receiver must see, spelt out here so that a fault in the packet builder cannot hide in
// the expectation: six 0xFF, the MAC sixteen times, then the password (if any).
inline std::vector<std::uint8_t> ExpectedMagicPacket(const std::array<std::uint8_t, 6>& mac,
                                                     const std::vector<std::uint8_t>& password = {}) {
    std::vector<std::uint8_t> bytes(6, 0xFF);
    for (int copy = 0; copy < 16; ++copy) {
        bytes.insert(bytes.end(), mac.begin(), mac.end());
    }
    bytes.insert(bytes.end(), password.begin(), password.end());
    return bytes;
}

} // namespace norvane::test

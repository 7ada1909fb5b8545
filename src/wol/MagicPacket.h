#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace norvane {

using MacBytes = std::array<std::uint8_t, 6>;
using MagicPacket = std::array<std::uint8_t, 102>;

// The six bytes of a MAC text: "-" and ":" removed, then the first twelve characters in pairs;
// a pair that is not two hexadecimal digits gives 0x00. Nothing when fewer than twelve remain.
[[nodiscard]] std::optional<MacBytes> MacTextToBytes(std::string_view macText);

// Six bytes 0xFF, then the MAC sixteen times.
[[nodiscard]] MagicPacket MagicPacketPayload(const MacBytes& mac);

} // namespace norvane

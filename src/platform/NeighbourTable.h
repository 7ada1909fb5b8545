#pragma once

#include <array>
#include <cstdint>
#include <optional>

namespace norvane {

// The MAC that the system's neighbour (ARP) table holds for an IPv4 address; nothing while the
// entry is missing, still being resolved or failed.
[[nodiscard]] std::optional<std::array<std::uint8_t, 6>> NeighbourMac(const std::array<std::uint8_t, 4>& address);

} // namespace norvane

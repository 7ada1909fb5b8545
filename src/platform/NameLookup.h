#pragma once

#include "platform/UdpSocket.h"

#include <chrono>
#include <cstdint>
#include <string>

namespace norvane {

// ResolveUdpDestination that ends by `deadline`, the system resolver's lookup included. A lookup
// still running then is left to end on its own; the next call for the same name and port waits for
// that one rather than starting another, so that no more than one runs at a time.
[[nodiscard]] UdpResolveResult ResolveUdpDestinationBy(const std::string& host, std::uint16_t port,
                                                       std::chrono::steady_clock::time_point deadline);

} // namespace norvane

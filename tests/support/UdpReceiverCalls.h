#pragma once

#include "support/UdpReceiver.h"

#include <cstdint>

// The socket calls that UdpReceiver.cpp makes; UdpReceiver_posix.cpp and UdpReceiver_win.cpp hold them.
namespace norvane::test::udp_receiver_calls {

// A non-blocking socket bound to `port` of every IPv4 address, or of every IPv6 address (IPv6
// only), that reports where each datagram was sent to; throws std::runtime_error when it cannot.
[[nodiscard]] UdpReceiver::Socket BindUdp(bool ipv6, std::uint16_t port);

void Close(UdpReceiver::Socket socket);

} // namespace norvane::test::udp_receiver_calls

#pragma once

#include "platform/UdpSocket.h"
#include "support/UdpReceiver.h"

#include <array>
#include <cstdint>
#include <optional>

// The socket calls that UdpReceiver.cpp makes; UdpReceiver_posix.cpp and UdpReceiver_win.cpp hold them.
namespace norvane::test::udp_receiver_calls {

// A non-blocking socket bound to `address` (IPv6 only for an IPv6 one) that reports where each
// datagram was sent to; throws std::runtime_error naming `port` when it cannot be bound.
[[nodiscard]] UdpReceiver::Socket BindUdp(const UdpDestination& address, std::uint16_t port);

void Close(UdpReceiver::Socket socket);

// Which of the sockets have a datagram waiting, after at most `timeoutMs`.
[[nodiscard]] std::array<bool, 2> WaitReadable(const std::array<UdpReceiver::Socket, 2>& sockets, int timeoutMs);

// The next waiting datagram, none when there is none.
[[nodiscard]] std::optional<Datagram> ReceiveOne(UdpReceiver::Socket socket);

} // namespace norvane::test::udp_receiver_calls

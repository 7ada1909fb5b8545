#pragma once

#include "platform/UdpSocket.h"

#include <optional>

// The socket calls that TcpProbe.cpp makes; TcpProbe_posix.cpp and TcpProbe_win.cpp hold them.
// Each outcome is nullopt while the connection is still pending, else 0 for a connection or the
// system's error number of what failed.
namespace norvane::socket_calls {

// A non-blocking TCP socket that is not inherited; kNoSocket with `error` set when there is none.
[[nodiscard]] NativeSocket OpenNonBlockingTcp(int family, int& error);

[[nodiscard]] std::optional<int> StartConnect(NativeSocket socket, const UdpDestination& address);

// Waits at most `milliseconds` for the pending connection.
[[nodiscard]] std::optional<int> AwaitConnection(NativeSocket socket, int milliseconds);

} // namespace norvane::socket_calls

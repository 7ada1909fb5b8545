#pragma once

#include "platform/UdpSocket.h"

#include <chrono>
#include <string>

namespace norvane {

enum class TcpProbeStatus { Connected, Failed, TimedOut };

struct TcpProbeResult {
    TcpProbeStatus status = TcpProbeStatus::Connected;
    std::string error; // the system's reason when there is no connection
};

// One TCP connection attempt to a resolved address (the port included), given up after `limit`;
// a connection that succeeds is closed at once without sending anything.
[[nodiscard]] TcpProbeResult ProbeTcp(const UdpDestination& address, std::chrono::milliseconds limit);

} // namespace norvane

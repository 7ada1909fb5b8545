#pragma once

#include <sys/socket.h>

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace norvane {

// A resolved datagram destination: the address and port as the socket calls take them.
struct UdpDestination {
    sockaddr_storage address{};
    socklen_t length = 0;

    [[nodiscard]] int Family() const { return address.ss_family; }
    // The numeric address text, without the port.
    [[nodiscard]] std::string NumericText() const;
};

struct UdpResolveResult {
    std::optional<UdpDestination> destination;
    std::string error; // the resolver's reason when there is no destination
};

// A numeric IPv4 text resolves as IPv4 only, an IPv6 text as IPv6 only; anything else is a host
// name for the system resolver, whose first IPv4 result wins over its first IPv6 result.
[[nodiscard]] UdpResolveResult ResolveUdpDestination(const std::string& host, const std::string& service);

enum class UdpSendStatus { Sent, SocketFailed, SendFailed };

struct UdpSendResult {
    UdpSendStatus status = UdpSendStatus::Sent;
    std::string error; // the system's reason for a failure
};

// One datagram from a fresh socket of the destination's family with SO_BROADCAST set; the socket
// is neither bound nor connected and is always closed. A refused SO_BROADCAST does not stop the send.
[[nodiscard]] UdpSendResult SendUdpDatagram(const UdpDestination& destination, std::span<const std::uint8_t> bytes);

} // namespace norvane

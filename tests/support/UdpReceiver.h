#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace norvane::test {

struct Datagram {
    std::vector<std::uint8_t> bytes;
    std::string sourceAddress; // numeric
    std::uint16_t sourcePort = 0;
    std::string destinationAddress;                // numeric, the address the datagram was sent to
    std::string interfaceName;                     // the interface it arrived on
    std::chrono::system_clock::time_point arrival; // when the system received it
};

// Listens on UDP port `port` of every IPv4 address (0.0.0.0) and every IPv6 address ([::], IPv6
// only) and collects what arrives. Construction throws std::runtime_error when it cannot bind.
class UdpReceiver final {
public:
#if defined(_WIN32)
    using Socket = std::uintptr_t; // a SOCKET
    static constexpr Socket kNoSocket = ~Socket{0};
#else
    using Socket = int;
    static constexpr Socket kNoSocket = -1;
#endif

    explicit UdpReceiver(std::uint16_t port = 9);
    ~UdpReceiver();
    UdpReceiver(const UdpReceiver&) = delete;
    UdpReceiver& operator=(const UdpReceiver&) = delete;

    // Waits until `count` datagrams have arrived or `timeout` has passed; returns all received so far.
    std::vector<Datagram> WaitFor(std::size_t count, std::chrono::milliseconds timeout = std::chrono::seconds(5));

    // Everything that arrives within `quiet` (used to prove that nothing, or nothing more, came).
    std::vector<Datagram> Drain(std::chrono::milliseconds quiet = std::chrono::milliseconds(200));

private:
    void ReceiveReady(int timeoutMs);

    Socket m_v4 = kNoSocket;
    Socket m_v6 = kNoSocket;
    std::vector<Datagram> m_received;
};

} // namespace norvane::test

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

#if defined(_WIN32)
    std::uintptr_t m_v4 = ~std::uintptr_t{0}; // SOCKETs
    std::uintptr_t m_v6 = ~std::uintptr_t{0};
#else
    int m_v4 = -1;
    int m_v6 = -1;
#endif
    std::vector<Datagram> m_received;
};

} // namespace norvane::test

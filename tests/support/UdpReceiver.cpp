#include "support/UdpReceiver.h"

#include "support/UdpReceiverCalls.h"

#include <limits>
#include <utility>

namespace norvane::test {

namespace calls = udp_receiver_calls;

UdpReceiver::UdpReceiver(std::uint16_t port) {
    m_v4 = calls::BindUdp(IPv4Destination({0, 0, 0, 0}, port), port);
    try {
        m_v6 = calls::BindUdp(IPv6Destination("::", port).value(), port);
    } catch (...) {
        calls::Close(m_v4);
        throw;
    }
}

UdpReceiver::~UdpReceiver() {
    calls::Close(m_v4);
    calls::Close(m_v6);
}

void UdpReceiver::ReceiveReady(int timeoutMs) {
    const std::array<Socket, 2> sockets = {m_v4, m_v6};
    const std::array<bool, 2> ready = calls::WaitReadable(sockets, timeoutMs);
    for (std::size_t i = 0; i < sockets.size(); ++i) {
        if (!ready[i]) {
            continue;
        }
        while (auto datagram = calls::ReceiveOne(sockets[i])) {
            m_received.push_back(std::move(*datagram));
        }
    }
}

std::vector<Datagram> UdpReceiver::WaitFor(std::size_t count, std::chrono::milliseconds timeout) {
    // A steady clock, so that setting the system time does not stretch or shorten the wait.
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (m_received.size() < count) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        // The cast drops fractions, so with 0.6 ms left the count is 0 and the wait ends.
        if (left.count() <= 0) {
            break;
        }
        ReceiveReady(static_cast<int>(left.count()));
    }
    // Can return fewer than count after a timeout, or more: with count 1 and three datagrams
    // waiting, one pass collects all three. The store is left empty for the next call.
    return std::exchange(m_received, {});
}

std::vector<Datagram> UdpReceiver::Drain(std::chrono::milliseconds quiet) {
    // Lasts for the whole of quiet, and an arriving datagram neither ends nor restarts it.
    return WaitFor(std::numeric_limits<std::size_t>::max(), quiet);
}

} // namespace norvane::test

#include "platform/UdpSocket.h"

#include "platform/DottedQuad.h"
#include "platform/SystemError.h"
#include "platform/UdpSocketCalls.h"

#include <algorithm>
#include <cstring>

namespace norvane {

namespace calls = socket_calls;

std::string UdpDestination::NumericText() const {
    if (address.ss_family == AF_INET) {
        return DottedQuad(
            reinterpret_cast<const std::uint8_t*>(&reinterpret_cast<const sockaddr_in*>(&address)->sin_addr));
    }
    return calls::NumericHostText(*this);
}

// The length is that of sockaddr_in, not of the larger storage, since the socket calls read the
// address by it.
UdpDestination IPv4Destination(const std::array<std::uint8_t, 4>& octets, std::uint16_t port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    std::memcpy(&address.sin_addr, octets.data(), octets.size());
    UdpDestination destination;
    std::memcpy(&destination.address, &address, sizeof address);
    destination.length = sizeof address;
    return destination;
}

std::optional<UdpDestination> IPv6Destination(const std::string& text, std::uint16_t port) {
    return calls::LookUpUdp(text, port, AF_INET6, true).ipv6;
}

UdpResolveResult ResolveUdpDestination(const std::string& host, std::uint16_t port) {
    if (auto destination = IPv6Destination(host, port)) {
        return {*destination, {}};
    }
    calls::FirstAddresses named = calls::LookUpUdp(host, port, AF_UNSPEC, false);
    if (!named.error.empty()) {
        return {std::nullopt, std::move(named.error)};
    }
    if (named.ipv4) {
        return {named.ipv4, {}};
    }
    if (named.ipv6) {
        return {named.ipv6, {}};
    }
    return {std::nullopt, "no IPv4 or IPv6 address"};
}

UdpSendResult SendUdpDatagram(const UdpDestination& destination, std::span<const std::uint8_t> bytes) {
    const NativeSocket socket = calls::OpenBroadcastUdp(destination.Family());
    if (socket == kNoSocket) {
        return {UdpSendStatus::SocketFailed, SystemErrorText(calls::LastError())};
    }
    UdpSendResult result;
    if (!calls::SendTo(socket, destination, bytes)) {
        result = {UdpSendStatus::SendFailed, SystemErrorText(calls::LastError())};
    }
    calls::Close(socket);
    return result;
}

UdpSenderOpened UdpSender::Open(UdpSenderSetup setup) {
    const std::string& name = setup.interfaceName;
    if (!name.empty()) {
        if (auto missing = calls::MissingInterface(name)) {
            return {std::nullopt, UdpSetupFault::NoSuchInterface, std::move(*missing)};
        }
    }
    const int family = setup.localAddress ? setup.localAddress->Family() : AF_INET;
    const bool checkNow = !name.empty() || setup.localAddress.has_value();
    UdpSender sender(std::move(setup));
    if (checkNow) {
        // The socket that binds is the one the run sends through, so the check costs nothing.
        FamilySocket& socket = sender.SocketFor(family);
        if (socket.fd == kNoSocket) {
            return {std::nullopt, socket.fault, socket.error};
        }
    }
    return {std::move(sender), UdpSetupFault::None, {}};
}

// Slot 0 is IPv4 and slot 1 IPv6, the order SocketFor relies on. No socket is opened here.
UdpSender::UdpSender(UdpSenderSetup setup) : m_setup(std::move(setup)) {
    m_sockets[0].family = AF_INET;
    m_sockets[1].family = AF_INET6;
}

UdpSender::~UdpSender() {
    for (const FamilySocket& socket : m_sockets) {
        if (socket.fd != kNoSocket) {
            calls::Close(socket.fd);
        }
    }
}

UdpSender::UdpSender(UdpSender&& other) noexcept
    : m_setup(std::move(other.m_setup)), m_sockets(std::move(other.m_sockets)), m_batch(std::move(other.m_batch)) {
    for (FamilySocket& socket : other.m_sockets) {
        socket.fd = kNoSocket;
    }
}

UdpSender::FamilySocket& UdpSender::SocketFor(int family) {
    FamilySocket& socket = family == AF_INET6 ? m_sockets[1] : m_sockets[0];
    // A slot with a recorded fault is not opened again, so a batch of a thousand datagrams does
    // not repeat a failing setup.
    if (socket.fd == kNoSocket && socket.fault == UdpSetupFault::None) {
        OpenSocket(socket);
    }
    return socket;
}

void UdpSender::OpenSocket(FamilySocket& socket) const {
    const auto fail = [&socket](UdpSetupFault fault, int error) {
        socket.fault = fault;
        socket.error = SystemErrorText(error);
    };
    if (m_setup.localAddress && m_setup.localAddress->Family() != socket.family) {
        fail(UdpSetupFault::SocketFailed, calls::FamilyMismatch());
        return;
    }
    const NativeSocket fd = calls::OpenBroadcastUdp(socket.family);
    if (fd == kNoSocket) {
        fail(UdpSetupFault::SocketFailed, calls::LastError());
        return;
    }
    const std::string& name = m_setup.interfaceName;
    const auto& local = m_setup.localAddress;
    if (const int refused = name.empty() ? 0 : calls::SendThroughInterface(fd, socket.family, name); refused != 0) {
        fail(UdpSetupFault::InterfaceRefused, refused);
    } else if (local && bind(fd, reinterpret_cast<const sockaddr*>(&local->address), local->length) != 0) {
        fail(UdpSetupFault::LocalAddressRefused, calls::LastError());
    } else {
        socket.fd = fd;
        return;
    }
    calls::Close(fd);
}

// `results` must be at least as long as `datagrams`, and each destination must be set. Families 4,
// 4, 6, 4 make three runs: indexes 0-1, 2 and 3.
void UdpSender::Send(std::span<const UdpDatagram> datagrams, std::span<UdpSendResult> results) {
    // Runs of one family keep the order across the two sockets.
    std::size_t begin = 0;
    while (begin < datagrams.size()) {
        const int family = datagrams[begin].destination->Family();
        std::size_t end = begin + 1;
        while (end < datagrams.size() && datagrams[end].destination->Family() == family) {
            ++end;
        }
        const FamilySocket& socket = SocketFor(family);
        const auto run = datagrams.subspan(begin, end - begin);
        const auto runResults = results.subspan(begin, end - begin);
        if (socket.fd == kNoSocket) {
            // A family without a socket fails its own run only; the loop goes on with the next
            // one.
            std::fill(runResults.begin(), runResults.end(), UdpSendResult{UdpSendStatus::SocketFailed, socket.error});
        } else {
            SendRun(socket, run, runResults);
        }
        begin = end;
    }
}

} // namespace norvane

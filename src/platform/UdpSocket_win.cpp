/*
 * Turns addresses and host names into UDP destinations and sends datagrams to them over Winsock. A
 * destination is a raw socket address with its length, so the sending code needs no lookup. A
 * datagram goes out either through a socket opened and closed for it alone, or through a
 * UdpSender, which keeps one socket per address family and opens it on first need. Both ways open
 * their sockets through OpenUdpSocket, which starts Winsock first. Failures come back as values
 * with the system's text, read before another call can replace the last error.
 */
#include "platform/UdpSocket.h"

#include "platform/DottedQuad.h"
#include "platform/NetworkAdapter.h"
#include "platform/SystemError.h"
#include "platform/WindowsText.h"
#include "platform/Winsock.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace norvane {
namespace {

struct AddrInfoFree {
    void operator()(ADDRINFOW* list) const { FreeAddrInfoW(list); }
};
using AddrInfoList = std::unique_ptr<ADDRINFOW, AddrInfoFree>;

// The list is held only when status is 0; otherwise status is the Winsock error and the list is
// null.
struct Lookup {
    AddrInfoList list;
    int status = 0;
};

Lookup GetAddrInfo(const std::string& host, std::uint16_t port, int family, int flags) {
    if (!StartWinsock()) {
        return {nullptr, WSANOTINITIALISED};
    }
    // c_str() ends at the first NUL, so a host of "a", NUL, "b" would otherwise be looked up as
    // "a".
    if (host.find('\0') != std::string::npos) {
        return {nullptr, WSAHOST_NOT_FOUND};
    }
    ADDRINFOW hints{};
    // Naming the socket type and protocol keeps the list from repeating an address for TCP and
    // other kinds. AI_NUMERICSERV fits because the service is always a decimal port.
    hints.ai_family = family;
    hints.ai_socktype = SOCK_DGRAM;
    hints.ai_protocol = IPPROTO_UDP;
    hints.ai_flags = flags | AI_NUMERICSERV;
    ADDRINFOW* list = nullptr;
    const std::wstring name = WideFromUtf8(host);
    const std::wstring service = std::to_wstring(port);
    const int status = GetAddrInfoW(name.c_str(), service.c_str(), &hints, &list);
    return {AddrInfoList(status == 0 ? list : nullptr), status};
}

// The entry must fit the destination's storage; FirstOfFamily passes over entries that do not, so
// take them from there.
UdpDestination FromAddrInfo(const ADDRINFOW& entry) {
    UdpDestination destination;
    std::memcpy(&destination.address, entry.ai_addr, entry.ai_addrlen);
    destination.length = static_cast<socklen_t>(entry.ai_addrlen);
    return destination;
}

// The result points into the list and lives no longer than it; null when nothing matches.
const ADDRINFOW* FirstOfFamily(const ADDRINFOW* list, int family) {
    for (; list != nullptr; list = list->ai_next) {
        if (list->ai_family == family && list->ai_addrlen <= sizeof(sockaddr_storage)) {
            return list;
        }
    }
    return nullptr;
}

NativeSocket OpenUdpSocket(int family) {
    if (!StartWinsock()) {
        // Callers explain kNoSocket with WSAGetLastError(), so this failure must leave its reason
        // there too.
        WSASetLastError(WSANOTINITIALISED);
        return kNoSocket;
    }
    // Not inherited: a program this one starts must not hold its sockets.
    return WSASocketW(family, SOCK_DGRAM, IPPROTO_UDP, nullptr, 0, WSA_FLAG_NO_HANDLE_INHERIT);
}

// A refusal is ignored here: a send to a broadcast address then fails by itself and is reported
// there, while other sends do not need the option.
void AllowBroadcast(NativeSocket socket) {
    const BOOL on = TRUE;
    (void)setsockopt(socket, SOL_SOCKET, SO_BROADCAST, reinterpret_cast<const char*>(&on), sizeof on);
}

// Windows takes the IPv4 interface index in network byte order and the IPv6 one as it is.
bool SendThroughInterface(NativeSocket socket, int family, unsigned long index) {
    if (family == AF_INET6) {
        const DWORD value = index;
        return setsockopt(socket, IPPROTO_IPV6, IPV6_UNICAST_IF, reinterpret_cast<const char*>(&value), sizeof value) ==
               0;
    }
    // Index 5 must lie in memory as 00 00 00 05, which a little-endian DWORD holds as 0x05000000.
    const DWORD value = htonl(index);
    return setsockopt(socket, IPPROTO_IP, IP_UNICAST_IF, reinterpret_cast<const char*>(&value), sizeof value) == 0;
}

std::string WsaText(int error) {
    return SystemErrorText(error);
}

} // namespace

std::string UdpDestination::NumericText() const {
    if (address.ss_family == AF_INET) {
        return DottedQuad(
            reinterpret_cast<const std::uint8_t*>(&reinterpret_cast<const sockaddr_in*>(&address)->sin_addr));
    }
    // Only the IPv4 text above does without Winsock. NI_NUMERICHOST below formats the address
    // without asking for its name, and a failure gives an empty text.
    if (!StartWinsock()) {
        return {};
    }
    wchar_t text[NI_MAXHOST] = {};
    if (GetNameInfoW(reinterpret_cast<const sockaddr*>(&address), length, text, NI_MAXHOST, nullptr, 0,
                     NI_NUMERICHOST) != 0) {
        return {};
    }
    return Utf8FromWide(text);
}

// The octets are already in network order and are copied as they stand; only the port is swapped,
// so 8080 (0x1F90) is stored as 1F 90.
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
    // AI_NUMERICHOST accepts only an address in text form, so a host name fails here without a
    // name query and gives nullopt.
    const Lookup numeric = GetAddrInfo(text, port, AF_INET6, AI_NUMERICHOST);
    if (const ADDRINFOW* entry = numeric.list ? FirstOfFamily(numeric.list.get(), AF_INET6) : nullptr) {
        return FromAddrInfo(*entry);
    }
    return std::nullopt;
}

// An IPv6 literal is settled first, without a name query. All else, IPv4 literals included, goes
// through the general lookup.
UdpResolveResult ResolveUdpDestination(const std::string& host, std::uint16_t port) {
    if (auto destination = IPv6Destination(host, port)) {
        return {*destination, {}};
    }
    const Lookup named = GetAddrInfo(host, port, AF_UNSPEC, 0);
    if (named.status != 0) {
        return {std::nullopt, WsaText(named.status)};
    }
    // The order of families decides, not that of the list: a name with both kinds of address gives
    // its first IPv4 one.
    for (const int family : {AF_INET, AF_INET6}) {
        if (const ADDRINFOW* entry = FirstOfFamily(named.list.get(), family)) {
            return {FromAddrInfo(*entry), {}};
        }
    }
    return {std::nullopt, "no IPv4 or IPv6 address"};
}

UdpSendResult SendUdpDatagram(const UdpDestination& destination, std::span<const std::uint8_t> bytes) {
    const NativeSocket socket = OpenUdpSocket(destination.Family());
    if (socket == kNoSocket) {
        return {UdpSendStatus::SocketFailed, WsaText(WSAGetLastError())};
    }
    AllowBroadcast(socket);
    UdpSendResult result;
    if (sendto(socket, reinterpret_cast<const char*>(bytes.data()), static_cast<int>(bytes.size()), 0,
               reinterpret_cast<const sockaddr*>(&destination.address), destination.length) == SOCKET_ERROR) {
        // The error is read before closesocket, which may set another.
        result = {UdpSendStatus::SendFailed, WsaText(WSAGetLastError())};
    }
    closesocket(socket);
    return result;
}

UdpSenderOpened UdpSender::Open(UdpSenderSetup setup) {
    const std::string& name = setup.interfaceName;
    // Checked apart from opening the socket, so that an unknown name gets a fault of its own
    // instead of InterfaceRefused.
    if (!name.empty() && !FindNetworkAdapter(name)) {
        return {std::nullopt, UdpSetupFault::NoSuchInterface, WsaText(ERROR_NOT_FOUND)};
    }
    // Without a local address the IPv4 socket is the one tested; the IPv6 one is opened at the
    // first datagram that needs it. With neither setting there is nothing to test, and both wait.
    const int family = setup.localAddress ? setup.localAddress->Family() : AF_INET;
    const bool checkNow = !name.empty() || setup.localAddress.has_value();
    // The name refers into the setup, which is moved from here, so neither may be read below.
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

// SocketFor relies on these places: 0 is IPv4, 1 is IPv6.
UdpSender::UdpSender(UdpSenderSetup setup) : m_setup(std::move(setup)) {
    m_sockets[0].family = AF_INET;
    m_sockets[1].family = AF_INET6;
}

UdpSender::~UdpSender() {
    for (const FamilySocket& socket : m_sockets) {
        if (socket.fd != kNoSocket) {
            closesocket(socket.fd);
        }
    }
}

// Moving the array leaves the socket numbers in the source as well. They are cleared there, or its
// destructor would close sockets that this sender now owns.
UdpSender::UdpSender(UdpSender&& other) noexcept
    : m_setup(std::move(other.m_setup)), m_sockets(std::move(other.m_sockets)) {
    for (FamilySocket& socket : other.m_sockets) {
        socket.fd = kNoSocket;
    }
}

UdpSender::FamilySocket& UdpSender::SocketFor(int family) {
    FamilySocket& socket = family == AF_INET6 ? m_sockets[1] : m_sockets[0];
    // A recorded fault stops further attempts, so a family that failed once answers each later
    // datagram with the same error.
    if (socket.fd == kNoSocket && socket.fault == UdpSetupFault::None) {
        OpenSocket(socket);
    }
    return socket;
}

// Fills in fd only after every step has succeeded. On a failure it stays kNoSocket, with fault and
// error set and the new socket closed.
void UdpSender::OpenSocket(FamilySocket& socket) const {
    const auto fail = [&socket](UdpSetupFault fault, int error) {
        socket.fault = fault;
        socket.error = WsaText(error);
    };
    // A socket bound to an address of one family cannot send to the other, so this is refused
    // before a socket is opened.
    if (m_setup.localAddress && m_setup.localAddress->Family() != socket.family) {
        fail(UdpSetupFault::SocketFailed, WSAEAFNOSUPPORT);
        return;
    }
    const NativeSocket fd = OpenUdpSocket(socket.family);
    if (fd == kNoSocket) {
        fail(UdpSetupFault::SocketFailed, WSAGetLastError());
        return;
    }
    AllowBroadcast(fd);
    const auto& local = m_setup.localAddress;
    if (!m_setup.interfaceName.empty()) {
        // Looked up anew because the socket may be opened long after Open checked the name, when
        // the adapter may have gone.
        const auto adapter = FindNetworkAdapter(m_setup.interfaceName);
        const unsigned long index = !adapter ? 0 : socket.family == AF_INET6 ? adapter->ipv6Index : adapter->ipv4Index;
        // Index 0 would tell Windows to use its default interface, so it must not reach the
        // option. It arises when the adapter is gone or has no index for this family, and the
        // error tells the two apart.
        if (index == 0) {
            fail(UdpSetupFault::InterfaceRefused, adapter ? WSAEAFNOSUPPORT : ERROR_NOT_FOUND);
            closesocket(fd);
            return;
        }
        if (!SendThroughInterface(fd, socket.family, index)) {
            fail(UdpSetupFault::InterfaceRefused, WSAGetLastError());
            closesocket(fd);
            return;
        }
    }
    // Without a local address the socket stays unbound, and the system picks a port at the first
    // send.
    if (local && bind(fd, reinterpret_cast<const sockaddr*>(&local->address), local->length) != 0) {
        fail(UdpSetupFault::LocalAddressRefused, WSAGetLastError());
        closesocket(fd);
        return;
    }
    socket.fd = fd;
}

// Results answer datagrams by position, so there must be at least as many, and every datagram
// needs its destination set. A failure fills its own result and the rest are still sent.
void UdpSender::Send(std::span<const UdpDatagram> datagrams, std::span<UdpSendResult> results) {
    for (std::size_t i = 0; i < datagrams.size(); ++i) {
        const UdpDatagram& datagram = datagrams[i];
        const FamilySocket& socket = SocketFor(datagram.destination->Family());
        if (socket.fd == kNoSocket) {
            results[i] = {UdpSendStatus::SocketFailed, socket.error};
            continue;
        }
        const UdpDestination& to = *datagram.destination;
        const int sent = sendto(socket.fd, reinterpret_cast<const char*>(datagram.bytes.data()),
                                static_cast<int>(datagram.bytes.size()), 0,
                                reinterpret_cast<const sockaddr*>(&to.address), to.length);
        results[i] = sent == SOCKET_ERROR ? UdpSendResult{UdpSendStatus::SendFailed, WsaText(WSAGetLastError())}
                                          : UdpSendResult{};
    }
}

} // namespace norvane

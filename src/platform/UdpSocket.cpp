/*
 * Resolves datagram destinations and sends to them, either one datagram through a fresh socket or
 * many through a UdpSender. The sender keeps one slot per address family; Send splits a batch into
 * runs of one family, SocketFor opens that family's socket on first use, and SendRun passes the
 * run to sendmmsg. A slot keeps either its open descriptor or the fault that prevented it, so a
 * failed setup is reported for later datagrams without being tried again.
 */
#include "platform/UdpSocket.h"

#include "platform/DottedQuad.h"
#include "platform/FileDescriptor.h"

#include <arpa/inet.h>
#include <net/if.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <memory>

namespace norvane {
namespace {

struct AddrInfoFree {
    void operator()(addrinfo* list) const { freeaddrinfo(list); }
};
using AddrInfoList = std::unique_ptr<addrinfo, AddrInfoFree>;

// The list is null unless status is 0, and is freed along with the Lookup.
struct Lookup {
    AddrInfoList list;
    int status = 0;
};

// The port goes in as digits, and AI_NUMERICSERV keeps the resolver from looking them up as a
// service name. Naming the datagram type and UDP avoids getting the same address once per socket
// type.
Lookup GetAddrInfo(const std::string& host, std::uint16_t port, int family, int flags) {
    addrinfo hints{};
    hints.ai_family = family;
    hints.ai_socktype = SOCK_DGRAM;
    hints.ai_protocol = IPPROTO_UDP;
    hints.ai_flags = flags | AI_NUMERICSERV;
    addrinfo* list = nullptr;
    const std::string service = std::to_string(port);
    const int status = getaddrinfo(host.c_str(), service.c_str(), &hints, &list);
    return {AddrInfoList(status == 0 ? list : nullptr), status};
}

// The entry must fit into sockaddr_storage; FirstOfFamily passes over those that do not.
UdpDestination FromAddrInfo(const addrinfo& entry) {
    UdpDestination destination;
    std::memcpy(&destination.address, entry.ai_addr, entry.ai_addrlen);
    destination.length = entry.ai_addrlen;
    return destination;
}

const addrinfo* FirstOfFamily(const addrinfo* list, int family) {
    for (; list != nullptr; list = list->ai_next) {
        if (list->ai_family == family && list->ai_addrlen <= sizeof(sockaddr_storage)) {
            return list;
        }
    }
    return nullptr;
}

std::string ErrnoText(int error) {
    return std::strerror(error);
}

} // namespace

std::string UdpDestination::NumericText() const {
    if (address.ss_family == AF_INET) {
        return DottedQuad(
            reinterpret_cast<const std::uint8_t*>(&reinterpret_cast<const sockaddr_in*>(&address)->sin_addr));
    }
    // For a link-local IPv6 address getnameinfo also writes the zone. A failure gives an empty
    // text.
    char text[NI_MAXHOST] = {};
    if (getnameinfo(reinterpret_cast<const sockaddr*>(&address), length, text, sizeof text, nullptr, 0,
                    NI_NUMERICHOST) != 0) {
        return {};
    }
    return text;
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
    // AI_NUMERICHOST makes the call fail for a host name instead of asking the network.
    const Lookup numeric = GetAddrInfo(text, port, AF_INET6, AI_NUMERICHOST);
    if (const addrinfo* entry = numeric.list ? FirstOfFamily(numeric.list.get(), AF_INET6) : nullptr) {
        return FromAddrInfo(*entry);
    }
    return std::nullopt;
}

UdpResolveResult ResolveUdpDestination(const std::string& host, std::uint16_t port) {
    if (auto destination = IPv6Destination(host, port)) {
        return {*destination, {}};
    }
    // Reached only when the host is no IPv6 text; AF_UNSPEC asks for both families in one lookup.
    const Lookup named = GetAddrInfo(host, port, AF_UNSPEC, 0);
    if (named.status != 0) {
        // EAI_SYSTEM only says that the reason is in errno; the other codes have texts of their
        // own.
        return {std::nullopt, named.status == EAI_SYSTEM ? ErrnoText(errno) : gai_strerror(named.status)};
    }
    for (const int family : {AF_INET, AF_INET6}) {
        if (const addrinfo* entry = FirstOfFamily(named.list.get(), family)) {
            return {FromAddrInfo(*entry), {}};
        }
    }
    return {std::nullopt, "no IPv4 or IPv6 address"};
}

UdpSendResult SendUdpDatagram(const UdpDestination& destination, std::span<const std::uint8_t> bytes) {
    const FileDescriptor socket(::socket(destination.Family(), SOCK_DGRAM | SOCK_CLOEXEC, IPPROTO_UDP));
    if (socket.Get() < 0) {
        return {UdpSendStatus::SocketFailed, ErrnoText(errno)};
    }
    // Without SO_BROADCAST the system refuses to send to a broadcast address.
    const int on = 1;
    (void)setsockopt(socket.Get(), SOL_SOCKET, SO_BROADCAST, &on, sizeof on);
    if (sendto(socket.Get(), bytes.data(), bytes.size(), 0, reinterpret_cast<const sockaddr*>(&destination.address),
               destination.length) < 0) {
        return {UdpSendStatus::SendFailed, ErrnoText(errno)};
    }
    return {};
}

UdpSenderOpened UdpSender::Open(UdpSenderSetup setup) {
    const std::string& name = setup.interfaceName;
    // IFNAMSIZ counts the ending null, so a name of that length or more cannot exist. It is
    // refused without a system call, which leaves errno unset, hence the ENODEV given in its
    // place.
    if (!name.empty() && (name.size() >= IFNAMSIZ || if_nametoindex(name.c_str()) == 0)) {
        return {std::nullopt, UdpSetupFault::NoSuchInterface, ErrnoText(name.size() >= IFNAMSIZ ? ENODEV : errno)};
    }
    // With an interface but no local address, the early check uses the IPv4 socket; an IPv6 socket
    // is then opened, and can still fail, during Send.
    const int family = setup.localAddress ? setup.localAddress->Family() : AF_INET;
    // Worked out before the move below, which may empty the setup and with it the string that
    // `name` refers to.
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
            close(socket.fd);
        }
    }
}

UdpSender::UdpSender(UdpSender&& other) noexcept
    : m_setup(std::move(other.m_setup)), m_sockets(std::move(other.m_sockets)), m_headers(std::move(other.m_headers)),
      m_vectors(std::move(other.m_vectors)) {
    // Moving an array of descriptors merely copies the numbers. Without this reset the destructor
    // of the moved-from sender, such as the local one in Open, would close sockets that the new
    // one uses.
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

// Leaves the slot with either an open descriptor or a fault and its text, never both.
void UdpSender::OpenSocket(FamilySocket& socket) const {
    const auto fail = [&socket](UdpSetupFault fault, int error) {
        socket.fault = fault;
        socket.error = ErrnoText(error);
    };
    // A socket cannot be bound to an address of another family, so with an IPv4 local address IPv6
    // datagrams fail here before a socket is made.
    if (m_setup.localAddress && m_setup.localAddress->Family() != socket.family) {
        fail(UdpSetupFault::SocketFailed, EAFNOSUPPORT);
        return;
    }
    const int fd = ::socket(socket.family, SOCK_DGRAM | SOCK_CLOEXEC, IPPROTO_UDP);
    if (fd < 0) {
        fail(UdpSetupFault::SocketFailed, errno);
        return;
    }
    const int on = 1;
    (void)setsockopt(fd, SOL_SOCKET, SO_BROADCAST, &on, sizeof on);
    const std::string& name = m_setup.interfaceName;
    const auto& local = m_setup.localAddress;
    // The interface is set before the bind, and each step runs only if the one before succeeded,
    // so the fault names the first that failed.
    if (!name.empty() &&
        setsockopt(fd, SOL_SOCKET, SO_BINDTODEVICE, name.c_str(), static_cast<socklen_t>(name.size())) != 0) {
        fail(UdpSetupFault::InterfaceRefused, errno);
    } else if (local && bind(fd, reinterpret_cast<const sockaddr*>(&local->address), local->length) != 0) {
        fail(UdpSetupFault::LocalAddressRefused, errno);
    } else {
        socket.fd = fd;
        return;
    }
    // Reached only after a failure, whose errno text is already stored, so close cannot overwrite
    // the reason.
    close(fd);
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

// sendmmsg stops at the first datagram the system refuses; asking again from there yields its reason.
void UdpSender::SendRun(const FamilySocket& socket, std::span<const UdpDatagram> datagrams,
                        std::span<UdpSendResult> results) {
    // Both arrays get their full size before the loop, because the headers store pointers into
    // m_vectors that a later resize could invalidate. As members they keep their memory from one
    // run to the next.
    m_headers.resize(datagrams.size());
    m_vectors.resize(datagrams.size());
    for (std::size_t i = 0; i < datagrams.size(); ++i) {
        const UdpDatagram& datagram = datagrams[i];
        m_vectors[i] = {const_cast<std::uint8_t*>(datagram.bytes.data()), datagram.bytes.size()};
        msghdr& header = m_headers[i].msg_hdr;
        // A reused header still holds the values of an earlier run, so it is cleared before it is
        // filled.
        header = {};
        header.msg_name = const_cast<sockaddr_storage*>(&datagram.destination->address);
        header.msg_namelen = datagram.destination->length;
        header.msg_iov = &m_vectors[i];
        header.msg_iovlen = 1;
        // Marked as sent in advance; the loop below writes only the failures.
        results[i] = {};
    }
    std::size_t next = 0;
    while (next < datagrams.size()) {
        // The system takes at most UIO_MAXIOV messages in a call: with 1024 of them, 2500
        // datagrams go out as 1024, 1024 and 452.
        const auto count = static_cast<unsigned>(std::min<std::size_t>(datagrams.size() - next, UIO_MAXIOV));
        const int sent = sendmmsg(socket.fd, m_headers.data() + next, count, 0);
        if (sent > 0) {
            // If the third of five is refused, the first call returns 2, the second fails and
            // marks index 2, and the third sends indexes 3 and 4.
            next += static_cast<std::size_t>(sent);
        } else if (sent < 0 && errno == EINTR) {
            continue;
        } else {
            // Stepping past the refused datagram lets the rest go out and the loop end. A return
            // of 0 sets no errno, so EIO stands in for the reason.
            results[next++] = {UdpSendStatus::SendFailed, ErrnoText(sent < 0 ? errno : EIO)};
        }
    }
}

} // namespace norvane

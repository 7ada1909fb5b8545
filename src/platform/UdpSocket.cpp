#include "platform/UdpSocket.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>

namespace norvane {
namespace {

struct AddrInfoFree {
    void operator()(addrinfo* list) const { freeaddrinfo(list); }
};
using AddrInfoList = std::unique_ptr<addrinfo, AddrInfoFree>;

struct Lookup {
    AddrInfoList list;
    int status = 0;
};

Lookup GetAddrInfo(const std::string& host, const std::string& service, int family, int flags) {
    addrinfo hints{};
    hints.ai_family = family;
    hints.ai_socktype = SOCK_DGRAM;
    hints.ai_protocol = IPPROTO_UDP;
    hints.ai_flags = flags;
    addrinfo* list = nullptr;
    const int status = getaddrinfo(host.c_str(), service.c_str(), &hints, &list);
    return {AddrInfoList(status == 0 ? list : nullptr), status};
}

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

class SocketHandle final {
public:
    explicit SocketHandle(int fd) : m_fd(fd) {}
    ~SocketHandle() {
        if (m_fd >= 0) {
            close(m_fd);
        }
    }
    SocketHandle(const SocketHandle&) = delete;
    SocketHandle& operator=(const SocketHandle&) = delete;
    [[nodiscard]] int Fd() const { return m_fd; }

private:
    int m_fd;
};

} // namespace

std::string UdpDestination::NumericText() const {
    char text[NI_MAXHOST] = {};
    if (getnameinfo(reinterpret_cast<const sockaddr*>(&address), length, text, sizeof text, nullptr, 0,
                    NI_NUMERICHOST) != 0) {
        return {};
    }
    return text;
}

// The common case, a dotted IPv4 text and a numeric port, without the resolver's overhead; it
// accepts a subset of what the numeric getaddrinfo lookup accepts and gives the same address.
std::optional<UdpDestination> DottedIPv4(const std::string& host, const std::string& service) {
    sockaddr_in address{};
    if (service.empty() || service.size() > 5 || service.find_first_not_of("0123456789") != std::string::npos ||
        inet_pton(AF_INET, host.c_str(), &address.sin_addr) != 1) {
        return std::nullopt;
    }
    const unsigned long port = std::stoul(service);
    if (port > 65535) {
        return std::nullopt;
    }
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    UdpDestination destination;
    std::memcpy(&destination.address, &address, sizeof address);
    destination.length = sizeof address;
    return destination;
}

UdpResolveResult ResolveUdpDestination(const std::string& host, const std::string& service) {
    if (auto destination = DottedIPv4(host, service)) {
        return {*destination, {}};
    }
    for (const int family : {AF_INET, AF_INET6}) {
        const Lookup numeric = GetAddrInfo(host, service, family, AI_NUMERICHOST);
        if (const addrinfo* entry = numeric.list ? FirstOfFamily(numeric.list.get(), family) : nullptr) {
            return {FromAddrInfo(*entry), {}};
        }
    }
    const Lookup named = GetAddrInfo(host, service, AF_UNSPEC, 0);
    if (named.status != 0) {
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
    const SocketHandle socket(::socket(destination.Family(), SOCK_DGRAM | SOCK_CLOEXEC, IPPROTO_UDP));
    if (socket.Fd() < 0) {
        return {UdpSendStatus::SocketFailed, ErrnoText(errno)};
    }
    const int on = 1;
    (void)setsockopt(socket.Fd(), SOL_SOCKET, SO_BROADCAST, &on, sizeof on);
    if (sendto(socket.Fd(), bytes.data(), bytes.size(), 0, reinterpret_cast<const sockaddr*>(&destination.address),
               destination.length) < 0) {
        return {UdpSendStatus::SendFailed, ErrnoText(errno)};
    }
    return {};
}

} // namespace norvane

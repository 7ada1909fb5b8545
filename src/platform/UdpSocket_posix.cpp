#include "platform/UdpSocket.h"

#include "platform/SystemError.h"
#include "platform/UdpSocketCalls.h"

#include <net/if.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <memory>

namespace norvane {
namespace socket_calls {
namespace {

struct AddrInfoFree {
    void operator()(addrinfo* list) const { freeaddrinfo(list); }
};
using AddrInfoList = std::unique_ptr<addrinfo, AddrInfoFree>;

} // namespace

FirstAddresses LookUpUdp(const std::string& host, std::uint16_t port, int family, bool numericOnly) {
    const auto hints = UdpHints<addrinfo>(family, numericOnly);
    addrinfo* list = nullptr;
    const std::string service = std::to_string(port);
    const int status = getaddrinfo(host.c_str(), service.c_str(), &hints, &list);
    if (status != 0) {
        return {std::nullopt, std::nullopt, status == EAI_SYSTEM ? SystemErrorText(errno) : gai_strerror(status)};
    }
    const AddrInfoList owned(list);
    return FirstOfEachFamily(list);
}

std::string NumericHostText(const UdpDestination& address) {
    char text[NI_MAXHOST] = {};
    if (getnameinfo(reinterpret_cast<const sockaddr*>(&address.address), address.length, text, sizeof text, nullptr, 0,
                    NI_NUMERICHOST) != 0) {
        return {};
    }
    return text;
}

int LastError() {
    return errno;
}

int FamilyMismatch() {
    return EAFNOSUPPORT;
}

NativeSocket OpenBroadcastUdp(int family) {
    const int fd = ::socket(family, SOCK_DGRAM | SOCK_CLOEXEC, IPPROTO_UDP);
    if (fd >= 0) {
        const int on = 1;
        (void)setsockopt(fd, SOL_SOCKET, SO_BROADCAST, &on, sizeof on);
    }
    return fd < 0 ? kNoSocket : fd;
}

void Close(NativeSocket socket) {
    ::close(socket);
}

std::optional<std::string> MissingInterface(const std::string& name) {
    if (name.size() >= IFNAMSIZ) {
        return SystemErrorText(ENODEV);
    }
    if (if_nametoindex(name.c_str()) == 0) {
        return SystemErrorText(errno);
    }
    return std::nullopt;
}

int SendThroughInterface(NativeSocket socket, int, const std::string& name) {
    return setsockopt(socket, SOL_SOCKET, SO_BINDTODEVICE, name.c_str(), static_cast<socklen_t>(name.size())) == 0
               ? 0
               : errno;
}

bool SendTo(NativeSocket socket, const UdpDestination& to, std::span<const std::uint8_t> bytes) {
    return sendto(socket, bytes.data(), bytes.size(), 0, reinterpret_cast<const sockaddr*>(&to.address), to.length) >=
           0;
}

} // namespace socket_calls

// sendmmsg stops at the first datagram the system refuses; asking again from there yields its reason.
void UdpSender::SendRun(const FamilySocket& socket, std::span<const UdpDatagram> datagrams,
                        std::span<UdpSendResult> results) {
    m_batch.headers.resize(datagrams.size());
    m_batch.vectors.resize(datagrams.size());
    for (std::size_t i = 0; i < datagrams.size(); ++i) {
        const UdpDatagram& datagram = datagrams[i];
        m_batch.vectors[i] = {const_cast<std::uint8_t*>(datagram.bytes.data()), datagram.bytes.size()};
        msghdr& header = m_batch.headers[i].msg_hdr;
        header = {};
        header.msg_name = const_cast<sockaddr_storage*>(&datagram.destination->address);
        header.msg_namelen = datagram.destination->length;
        header.msg_iov = &m_batch.vectors[i];
        header.msg_iovlen = 1;
        results[i] = {};
    }
    std::size_t next = 0;
    while (next < datagrams.size()) {
        const auto count = static_cast<unsigned>(std::min<std::size_t>(datagrams.size() - next, UIO_MAXIOV));
        const int sent = sendmmsg(socket.fd, m_batch.headers.data() + next, count, 0);
        if (sent > 0) {
            next += static_cast<std::size_t>(sent);
        } else if (sent < 0 && errno == EINTR) {
            continue;
        } else {
            results[next++] = {UdpSendStatus::SendFailed, SystemErrorText(sent < 0 ? errno : EIO)};
        }
    }
}

} // namespace norvane

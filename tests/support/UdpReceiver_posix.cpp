#include "support/UdpReceiverCalls.h"

#include <arpa/inet.h>
#include <net/if.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <utility>

namespace norvane::test {
namespace {

void ReadPacketInfo(msghdr& message, Datagram& datagram) {
    for (cmsghdr* header = CMSG_FIRSTHDR(&message); header != nullptr; header = CMSG_NXTHDR(&message, header)) {
        char text[INET6_ADDRSTRLEN] = {};
        unsigned index = 0;
        if (header->cmsg_level == SOL_SOCKET && header->cmsg_type == SCM_TIMESTAMPNS) {
            timespec stamp{};
            std::memcpy(&stamp, CMSG_DATA(header), sizeof stamp);
            datagram.arrival =
                std::chrono::system_clock::time_point(std::chrono::duration_cast<std::chrono::system_clock::duration>(
                    std::chrono::seconds(stamp.tv_sec) + std::chrono::nanoseconds(stamp.tv_nsec)));
            continue;
        }
        if (header->cmsg_level == IPPROTO_IP && header->cmsg_type == IP_PKTINFO) {
            in_pktinfo info{};
            std::memcpy(&info, CMSG_DATA(header), sizeof info);
            inet_ntop(AF_INET, &info.ipi_addr, text, sizeof text);
            index = static_cast<unsigned>(info.ipi_ifindex);
        } else if (header->cmsg_level == IPPROTO_IPV6 && header->cmsg_type == IPV6_PKTINFO) {
            in6_pktinfo info{};
            std::memcpy(&info, CMSG_DATA(header), sizeof info);
            inet_ntop(AF_INET6, &info.ipi6_addr, text, sizeof text);
            index = info.ipi6_ifindex;
        } else {
            continue;
        }
        char name[IF_NAMESIZE] = {};
        datagram.destinationAddress = text;
        datagram.interfaceName = if_indextoname(index, name) != nullptr ? name : "";
    }
}

} // namespace

namespace udp_receiver_calls {

UdpReceiver::Socket BindUdp(const UdpDestination& address, std::uint16_t port) {
    const int fd = socket(address.Family(), SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) {
        throw std::runtime_error(std::string("UdpReceiver: socket: ") + std::strerror(errno));
    }
    const int on = 1;
    (void)setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    (void)setsockopt(fd, SOL_SOCKET, SO_BROADCAST, &on, sizeof on);
    // When each datagram arrived, where it was sent to and which interface it came in on.
    (void)setsockopt(fd, SOL_SOCKET, SO_TIMESTAMPNS, &on, sizeof on);
    if (address.IsIPv6()) {
        (void)setsockopt(fd, IPPROTO_IPV6, IPV6_RECVPKTINFO, &on, sizeof on);
        (void)setsockopt(fd, IPPROTO_IPV6, IPV6_V6ONLY, &on, sizeof on);
    } else {
        (void)setsockopt(fd, IPPROTO_IP, IP_PKTINFO, &on, sizeof on);
    }
    if (bind(fd, reinterpret_cast<const sockaddr*>(&address.address), address.length) != 0) {
        const int error = errno;
        close(fd);
        throw std::runtime_error(std::string("UdpReceiver: bind to port ") + std::to_string(port) + ": " +
                                 std::strerror(error));
    }
    return fd;
}

void Close(UdpReceiver::Socket socket) {
    close(socket);
}

std::array<bool, 2> WaitReadable(const std::array<UdpReceiver::Socket, 2>& sockets, int timeoutMs) {
    pollfd fds[2] = {{sockets[0], POLLIN, 0}, {sockets[1], POLLIN, 0}};
    if (poll(fds, 2, timeoutMs) <= 0) {
        return {};
    }
    return {(fds[0].revents & POLLIN) != 0, (fds[1].revents & POLLIN) != 0};
}

std::optional<Datagram> ReceiveOne(UdpReceiver::Socket socket) {
    std::uint8_t buffer[2048];
    sockaddr_storage source{};
    alignas(cmsghdr) char control[256];
    iovec vector{buffer, sizeof buffer};
    msghdr message{};
    message.msg_name = &source;
    message.msg_namelen = sizeof source;
    message.msg_iov = &vector;
    message.msg_iovlen = 1;
    message.msg_control = control;
    message.msg_controllen = sizeof control;
    const ssize_t size = recvmsg(socket, &message, 0);
    if (size < 0) {
        return std::nullopt;
    }
    const socklen_t sourceLength = message.msg_namelen;
    Datagram datagram;
    datagram.bytes.assign(buffer, buffer + size);
    ReadPacketInfo(message, datagram);
    char host[NI_MAXHOST] = {};
    char service[NI_MAXSERV] = {};
    if (getnameinfo(reinterpret_cast<const sockaddr*>(&source), sourceLength, host, sizeof host, service,
                    sizeof service, NI_NUMERICHOST | NI_NUMERICSERV) == 0) {
        datagram.sourceAddress = host;
        datagram.sourcePort = static_cast<std::uint16_t>(std::stoi(service));
    }
    return datagram;
}

} // namespace udp_receiver_calls
} // namespace norvane::test

#include "support/UdpReceiver.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <utility>

namespace norvane::test {
namespace {

int BindUdp(int family, std::uint16_t port) {
    const int fd = socket(family, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) {
        throw std::runtime_error(std::string("UdpReceiver: socket: ") + std::strerror(errno));
    }
    const int on = 1;
    (void)setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    (void)setsockopt(fd, SOL_SOCKET, SO_BROADCAST, &on, sizeof on);
    int status = 0;
    if (family == AF_INET) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(port);
        address.sin_addr.s_addr = htonl(INADDR_ANY);
        status = bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
    } else {
        (void)setsockopt(fd, IPPROTO_IPV6, IPV6_V6ONLY, &on, sizeof on);
        sockaddr_in6 address{};
        address.sin6_family = AF_INET6;
        address.sin6_port = htons(port);
        address.sin6_addr = in6addr_any;
        status = bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
    }
    if (status != 0) {
        const int error = errno;
        close(fd);
        throw std::runtime_error(std::string("UdpReceiver: bind to port ") + std::to_string(port) + ": " +
                                 std::strerror(error));
    }
    return fd;
}

} // namespace

UdpReceiver::UdpReceiver(std::uint16_t port) {
    m_v4 = BindUdp(AF_INET, port);
    try {
        m_v6 = BindUdp(AF_INET6, port);
    } catch (...) {
        close(m_v4);
        throw;
    }
}

UdpReceiver::~UdpReceiver() {
    close(m_v4);
    close(m_v6);
}

void UdpReceiver::ReceiveReady(int timeoutMs) {
    pollfd fds[2] = {{m_v4, POLLIN, 0}, {m_v6, POLLIN, 0}};
    if (poll(fds, 2, timeoutMs) <= 0) {
        return;
    }
    for (const pollfd& entry : fds) {
        if ((entry.revents & POLLIN) == 0) {
            continue;
        }
        for (;;) {
            std::uint8_t buffer[2048];
            sockaddr_storage source{};
            socklen_t sourceLength = sizeof source;
            const ssize_t size =
                recvfrom(entry.fd, buffer, sizeof buffer, 0, reinterpret_cast<sockaddr*>(&source), &sourceLength);
            if (size < 0) {
                break;
            }
            Datagram datagram;
            datagram.bytes.assign(buffer, buffer + size);
            char host[NI_MAXHOST] = {};
            char service[NI_MAXSERV] = {};
            if (getnameinfo(reinterpret_cast<const sockaddr*>(&source), sourceLength, host, sizeof host, service,
                            sizeof service, NI_NUMERICHOST | NI_NUMERICSERV) == 0) {
                datagram.sourceAddress = host;
                datagram.sourcePort = static_cast<std::uint16_t>(std::stoi(service));
            }
            m_received.push_back(std::move(datagram));
        }
    }
}

std::vector<Datagram> UdpReceiver::WaitFor(std::size_t count, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (m_received.size() < count) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            break;
        }
        ReceiveReady(static_cast<int>(left.count()));
    }
    return std::exchange(m_received, {});
}

std::vector<Datagram> UdpReceiver::Drain(std::chrono::milliseconds quiet) {
    return WaitFor(std::numeric_limits<std::size_t>::max(), quiet);
}

} // namespace norvane::test

#include "platform/TcpProbeCalls.h"

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>

#include <cerrno>

namespace norvane::socket_calls {

NativeSocket OpenNonBlockingTcp(int family, int& error) {
    const int fd = ::socket(family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, IPPROTO_TCP);
    if (fd < 0) {
        error = errno;
        return kNoSocket;
    }
    return fd;
}

std::optional<int> StartConnect(NativeSocket socket, const UdpDestination& address) {
    if (connect(socket, reinterpret_cast<const sockaddr*>(&address.address), address.length) == 0) {
        return 0;
    }
    return errno == EINPROGRESS ? std::nullopt : std::optional<int>(errno);
}

std::optional<int> AwaitConnection(NativeSocket socket, int milliseconds) {
    pollfd entry{socket, POLLOUT, 0};
    const int ready = poll(&entry, 1, milliseconds);
    if (ready < 0 && errno != EINTR) {
        return errno;
    }
    if (ready <= 0) {
        return std::nullopt;
    }
    int error = 0;
    socklen_t length = sizeof error;
    if (getsockopt(socket, SOL_SOCKET, SO_ERROR, &error, &length) != 0) {
        return errno;
    }
    return error;
}

} // namespace norvane::socket_calls

#include "platform/TcpProbe.h"

#include <netinet/in.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>

namespace norvane {
namespace {

class Descriptor final {
public:
    explicit Descriptor(int fd) : m_fd(fd) {}
    ~Descriptor() {
        if (m_fd >= 0) {
            close(m_fd);
        }
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    [[nodiscard]] int Fd() const { return m_fd; }

private:
    int m_fd;
};

TcpProbeResult Failed(int error) {
    return {TcpProbeStatus::Failed, std::strerror(error)};
}

} // namespace

TcpProbeResult ProbeTcp(const UdpDestination& address, std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    const Descriptor socket(::socket(address.Family(), SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, IPPROTO_TCP));
    if (socket.Fd() < 0) {
        return Failed(errno);
    }
    if (connect(socket.Fd(), reinterpret_cast<const sockaddr*>(&address.address), address.length) == 0) {
        return {};
    }
    if (errno != EINPROGRESS) {
        return Failed(errno);
    }
    for (;;) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            return {TcpProbeStatus::TimedOut, "no answer"};
        }
        pollfd entry{socket.Fd(), POLLOUT, 0};
        const int ready = poll(&entry, 1, static_cast<int>(std::min<long long>(left.count(), INT_MAX)));
        if (ready < 0 && errno != EINTR) {
            return Failed(errno);
        }
        if (ready > 0) {
            int error = 0;
            socklen_t length = sizeof error;
            if (getsockopt(socket.Fd(), SOL_SOCKET, SO_ERROR, &error, &length) != 0) {
                return Failed(errno);
            }
            return error == 0 ? TcpProbeResult{} : Failed(error);
        }
    }
}

} // namespace norvane

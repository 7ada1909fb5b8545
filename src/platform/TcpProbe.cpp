/*
 * Tests whether a TCP address accepts connections by starting a non-blocking connect and waiting
 * in poll until it is decided or the deadline passes. The FileDescriptor holds the socket across
 * the several returns.
 */
#include "platform/TcpProbe.h"

#include "platform/FileDescriptor.h"

#include <netinet/in.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>

namespace norvane {
namespace {

TcpProbeResult Failed(int error) {
    return {TcpProbeStatus::Failed, std::strerror(error)};
}

} // namespace

TcpProbeResult ProbeTcp(const UdpDestination& address, std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    const FileDescriptor socket(::socket(address.Family(), SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, IPPROTO_TCP));
    if (socket.Get() < 0) {
        return Failed(errno);
    }
    if (connect(socket.Get(), reinterpret_cast<const sockaddr*>(&address.address), address.length) == 0) {
        return {};
    }
    // EINPROGRESS means that the attempt goes on in the background; other errors are final.
    if (errno != EINPROGRESS) {
        return Failed(errno);
    }
    for (;;) {
        // Worked out anew on each turn, so a poll interrupted by a signal does not extend the
        // limit. A rest below 1 ms is cut to 0 and counts as timed out.
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            return {TcpProbeStatus::TimedOut, "no answer"};
        }
        pollfd entry{socket.Get(), POLLOUT, 0};
        const int ready = poll(&entry, 1, static_cast<int>(std::min<long long>(left.count(), INT_MAX)));
        if (ready < 0 && errno != EINTR) {
            return Failed(errno);
        }
        if (ready > 0) {
            // poll also wakes for a refused connection; SO_ERROR tells success (0) from failure.
            int error = 0;
            socklen_t length = sizeof error;
            if (getsockopt(socket.Get(), SOL_SOCKET, SO_ERROR, &error, &length) != 0) {
                return Failed(errno);
            }
            return error == 0 ? TcpProbeResult{} : Failed(error);
        }
    }
}

} // namespace norvane

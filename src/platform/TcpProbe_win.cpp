/*
 * Tests whether a TCP address accepts connections: Winsock is started first, then a non-blocking
 * connect runs while select waits for its outcome until the deadline. The outcome is read from the
 * socket's pending error together with the set in which select reported it.
 */
#include "platform/TcpProbe.h"

#include "platform/SystemError.h"
#include "platform/Winsock.h"

#include <algorithm>
#include <climits>

namespace norvane {
namespace {

TcpProbeResult Failed(int error) {
    return {TcpProbeStatus::Failed, SystemErrorText(error)};
}

// Owns one socket and closes it at the end of the scope. Copying is deleted because two owners
// would close the same handle twice.
class SocketCloser final {
public:
    explicit SocketCloser(SOCKET socket) : m_socket(socket) {}
    ~SocketCloser() {
        if (m_socket != INVALID_SOCKET) {
            closesocket(m_socket);
        }
    }
    SocketCloser(const SocketCloser&) = delete;
    SocketCloser& operator=(const SocketCloser&) = delete;

private:
    SOCKET m_socket;
};

} // namespace

TcpProbeResult ProbeTcp(const UdpDestination& address, std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    if (!StartWinsock()) {
        return Failed(WSANOTINITIALISED);
    }
    const SOCKET socket =
        WSASocketW(address.Family(), SOCK_STREAM, IPPROTO_TCP, nullptr, 0, WSA_FLAG_NO_HANDLE_INHERIT);
    if (socket == INVALID_SOCKET) {
        return Failed(WSAGetLastError());
    }
    // From here on each return closes the socket. The error code is read while the return value is
    // built, before closesocket can change it.
    const SocketCloser closer(socket);
    u_long nonBlocking = 1;
    if (ioctlsocket(socket, FIONBIO, &nonBlocking) != 0) {
        return Failed(WSAGetLastError());
    }
    if (connect(socket, reinterpret_cast<const sockaddr*>(&address.address), address.length) == 0) {
        return {};
    }
    // WSAEWOULDBLOCK is how Winsock says that a non-blocking connect is under way.
    if (const int error = WSAGetLastError(); error != WSAEWOULDBLOCK) {
        return Failed(error);
    }
    for (;;) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            return {TcpProbeStatus::TimedOut, "no answer"};
        }
        // A refused connection shows in the exception set on Windows, not as writable.
        fd_set writable;
        fd_set failed;
        // select overwrites the sets with its answer, so they are filled again on each turn.
        FD_ZERO(&writable);
        FD_ZERO(&failed);
        FD_SET(socket, &writable);
        FD_SET(socket, &failed);
        const long long wait = std::min<long long>(left.count(), INT_MAX);
        // Whole seconds and the rest in microseconds: 2500 ms gives 2 and 500000.
        timeval timeout{static_cast<long>(wait / 1000), static_cast<long>(wait % 1000 * 1000)};
        // Windows ignores the first argument, which POSIX systems need as the highest descriptor
        // plus one.
        const int ready = select(0, nullptr, &writable, &failed, &timeout);
        if (ready == SOCKET_ERROR) {
            return Failed(WSAGetLastError());
        }
        if (ready > 0) {
            int error = 0;
            int length = sizeof error;
            if (getsockopt(socket, SOL_SOCKET, SO_ERROR, reinterpret_cast<char*>(&error), &length) != 0) {
                return Failed(WSAGetLastError());
            }
            // Without this a socket in the exception set whose pending error reads 0 would be
            // reported as connected.
            if (FD_ISSET(socket, &failed) && error == 0) {
                error = WSAECONNREFUSED;
            }
            return error == 0 ? TcpProbeResult{} : Failed(error);
        }
    }
}

} // namespace norvane

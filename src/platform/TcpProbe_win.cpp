#include "platform/TcpProbeCalls.h"

#include "platform/Winsock.h"

namespace norvane::socket_calls {

NativeSocket OpenNonBlockingTcp(int family, int& error) {
    if (!StartWinsock()) {
        error = WSANOTINITIALISED;
        return kNoSocket;
    }
    const SOCKET socket = WSASocketW(family, SOCK_STREAM, IPPROTO_TCP, nullptr, 0, WSA_FLAG_NO_HANDLE_INHERIT);
    if (socket == INVALID_SOCKET) {
        error = WSAGetLastError();
        return kNoSocket;
    }
    u_long nonBlocking = 1;
    if (ioctlsocket(socket, FIONBIO, &nonBlocking) != 0) {
        error = WSAGetLastError();
        closesocket(socket);
        return kNoSocket;
    }
    return socket;
}

std::optional<int> StartConnect(NativeSocket socket, const UdpDestination& address) {
    if (connect(socket, reinterpret_cast<const sockaddr*>(&address.address), address.length) == 0) {
        return 0;
    }
    const int error = WSAGetLastError();
    return error == WSAEWOULDBLOCK ? std::nullopt : std::optional<int>(error);
}

std::optional<int> AwaitConnection(NativeSocket socket, int milliseconds) {
    // A refused connection shows in the exception set on Windows, not as writable.
    fd_set writable;
    fd_set failed;
    FD_ZERO(&writable);
    FD_ZERO(&failed);
    FD_SET(socket, &writable);
    FD_SET(socket, &failed);
    timeval timeout{static_cast<long>(milliseconds / 1000), static_cast<long>(milliseconds % 1000 * 1000)};
    const int ready = select(0, nullptr, &writable, &failed, &timeout);
    if (ready == SOCKET_ERROR) {
        return WSAGetLastError();
    }
    if (ready == 0) {
        return std::nullopt;
    }
    int error = 0;
    int length = sizeof error;
    if (getsockopt(socket, SOL_SOCKET, SO_ERROR, reinterpret_cast<char*>(&error), &length) != 0) {
        return WSAGetLastError();
    }
    if (FD_ISSET(socket, &failed) && error == 0) {
        error = WSAECONNREFUSED;
    }
    return error;
}

} // namespace norvane::socket_calls

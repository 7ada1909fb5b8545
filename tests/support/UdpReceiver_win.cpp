#include "support/UdpReceiverCalls.h"

#include "platform/SystemError.h"
#include "platform/WindowsText.h"

#include <winsock2.h>
#include <ws2tcpip.h>

#include <iphlpapi.h>
#include <mswsock.h>

#include <cstring>
#include <stdexcept>
#include <utility>

namespace norvane::test {
namespace {

// Winsock gives out WSARecvMsg only as an extension function, so its address is asked for through
// a socket. On failure the result is null, which ReceiveReady takes as nothing to read.
LPFN_WSARECVMSG RecvMsgFunction(SOCKET socket) {
    GUID id = WSAID_WSARECVMSG;
    LPFN_WSARECVMSG function = nullptr;
    DWORD size = 0;
    if (WSAIoctl(socket, SIO_GET_EXTENSION_FUNCTION_POINTER, &id, sizeof id, &function, sizeof function, &size, nullptr,
                 nullptr) != 0) {
        return nullptr;
    }
    return function;
}

// Goes from index to LUID to alias, the name Windows shows for the connection; empty if either
// step fails.
std::string AdapterName(ULONG index) {
    NET_LUID luid{};
    wchar_t alias[NDIS_IF_MAX_STRING_SIZE + 1] = {};
    if (ConvertInterfaceIndexToLuid(index, &luid) != NO_ERROR ||
        ConvertInterfaceLuidToAlias(&luid, alias, NDIS_IF_MAX_STRING_SIZE + 1) != NO_ERROR) {
        return {};
    }
    return Utf8FromWide(alias);
}

// NI_NUMERICHOST formats the address without a name lookup; a failure gives an empty string.
std::string NumericText(const sockaddr* address, int length) {
    wchar_t text[NI_MAXHOST] = {};
    if (GetNameInfoW(address, length, text, NI_MAXHOST, nullptr, 0, NI_NUMERICHOST) != 0) {
        return {};
    }
    return Utf8FromWide(text);
}

// Walks the control messages and fills in destination and interface from the packet info of either
// family. Without such a message both fields stay empty. The structures are copied out with
// memcpy, so the code does not depend on the alignment of the data.
void ReadPacketInfo(WSAMSG& message, Datagram& datagram) {
    for (WSACMSGHDR* header = WSA_CMSG_FIRSTHDR(&message); header != nullptr;
         header = WSA_CMSG_NXTHDR(&message, header)) {
        if (header->cmsg_level == IPPROTO_IP && header->cmsg_type == IP_PKTINFO) {
            IN_PKTINFO info{};
            std::memcpy(&info, WSA_CMSG_DATA(header), sizeof info);
            sockaddr_in address{};
            address.sin_family = AF_INET;
            address.sin_addr = info.ipi_addr;
            datagram.destinationAddress = NumericText(reinterpret_cast<sockaddr*>(&address), sizeof address);
            datagram.interfaceName = AdapterName(info.ipi_ifindex);
        } else if (header->cmsg_level == IPPROTO_IPV6 && header->cmsg_type == IPV6_PKTINFO) {
            IN6_PKTINFO info{};
            std::memcpy(&info, WSA_CMSG_DATA(header), sizeof info);
            sockaddr_in6 address{};
            address.sin6_family = AF_INET6;
            address.sin6_addr = info.ipi6_addr;
            datagram.destinationAddress = NumericText(reinterpret_cast<sockaddr*>(&address), sizeof address);
            datagram.interfaceName = AdapterName(info.ipi6_ifindex);
        }
    }
}

} // namespace

namespace udp_receiver_calls {

UdpReceiver::Socket BindUdp(const UdpDestination& address, std::uint16_t port) {
    static const bool started = [] {
        WSADATA data{};
        return WSAStartup(MAKEWORD(2, 2), &data) == 0;
    }();
    const SOCKET fd = started ? socket(address.Family(), SOCK_DGRAM, IPPROTO_UDP) : INVALID_SOCKET;
    if (fd == INVALID_SOCKET) {
        throw std::runtime_error("UdpReceiver: socket: " + SystemErrorText(WSAGetLastError()));
    }
    const DWORD on = 1;
    const auto* value = reinterpret_cast<const char*>(&on);
    (void)setsockopt(fd, SOL_SOCKET, SO_BROADCAST, value, sizeof on);
    // Where each datagram was sent to and which interface it came in on.
    if (address.IsIPv6()) {
        (void)setsockopt(fd, IPPROTO_IPV6, IPV6_PKTINFO, value, sizeof on);
        (void)setsockopt(fd, IPPROTO_IPV6, IPV6_V6ONLY, value, sizeof on);
    } else {
        (void)setsockopt(fd, IPPROTO_IP, IP_PKTINFO, value, sizeof on);
    }
    u_long nonBlocking = 1;
    (void)ioctlsocket(fd, FIONBIO, &nonBlocking);
    if (bind(fd, reinterpret_cast<const sockaddr*>(&address.address), address.length) != 0) {
        const int error = WSAGetLastError();
        closesocket(fd);
        throw std::runtime_error("UdpReceiver: bind to port " + std::to_string(port) + ": " + SystemErrorText(error));
    }
    return fd;
}

void Close(UdpReceiver::Socket socket) {
    closesocket(static_cast<SOCKET>(socket));
}

std::array<bool, 2> WaitReadable(const std::array<UdpReceiver::Socket, 2>& sockets, int timeoutMs) {
    WSAPOLLFD fds[2] = {{sockets[0], POLLRDNORM, 0}, {sockets[1], POLLRDNORM, 0}};
    if (WSAPoll(fds, 2, timeoutMs) <= 0) {
        return {};
    }
    return {(fds[0].revents & POLLRDNORM) != 0, (fds[1].revents & POLLRDNORM) != 0};
}

std::optional<Datagram> ReceiveOne(UdpReceiver::Socket socket) {
    const LPFN_WSARECVMSG receive = RecvMsgFunction(socket);
    char buffer[2048];
    sockaddr_storage source{};
    alignas(WSACMSGHDR) char control[256];
    WSABUF vector{sizeof buffer, buffer};
    WSAMSG message{};
    message.name = reinterpret_cast<sockaddr*>(&source);
    message.namelen = sizeof source;
    message.lpBuffers = &vector;
    message.dwBufferCount = 1;
    message.Control = {sizeof control, control};
    DWORD size = 0;
    if (receive == nullptr || receive(socket, &message, &size, nullptr, nullptr) != 0) {
        return std::nullopt;
    }
    Datagram datagram;
    datagram.bytes.assign(buffer, buffer + size);
    datagram.arrival = std::chrono::system_clock::now();
    ReadPacketInfo(message, datagram);
    wchar_t host[NI_MAXHOST] = {};
    wchar_t service[NI_MAXSERV] = {};
    if (GetNameInfoW(reinterpret_cast<const sockaddr*>(&source), message.namelen, host, NI_MAXHOST, service, NI_MAXSERV,
                     NI_NUMERICHOST | NI_NUMERICSERV) == 0) {
        datagram.sourceAddress = Utf8FromWide(host);
        datagram.sourcePort = static_cast<std::uint16_t>(std::stoi(Utf8FromWide(service)));
    }
    return datagram;
}

} // namespace udp_receiver_calls
} // namespace norvane::test

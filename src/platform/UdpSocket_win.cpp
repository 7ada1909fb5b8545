#include "platform/UdpSocket.h"

#include "platform/NetworkAdapter.h"
#include "platform/SystemError.h"
#include "platform/UdpSocketCalls.h"
#include "platform/WindowsText.h"
#include "platform/Winsock.h"

#include <memory>

namespace norvane {
namespace socket_calls {
namespace {

struct AddrInfoFree {
    void operator()(ADDRINFOW* list) const { FreeAddrInfoW(list); }
};
using AddrInfoList = std::unique_ptr<ADDRINFOW, AddrInfoFree>;

} // namespace

FirstAddresses LookUpUdp(const std::string& host, std::uint16_t port, int family, bool numericOnly) {
    if (!StartWinsock()) {
        return {std::nullopt, std::nullopt, SystemErrorText(WSANOTINITIALISED)};
    }
    if (host.find('\0') != std::string::npos) {
        return {std::nullopt, std::nullopt, SystemErrorText(WSAHOST_NOT_FOUND)};
    }
    const auto hints = UdpHints<ADDRINFOW>(family, numericOnly);
    ADDRINFOW* list = nullptr;
    const std::wstring name = WideFromUtf8(host);
    const std::wstring service = std::to_wstring(port);
    const int status = GetAddrInfoW(name.c_str(), service.c_str(), &hints, &list);
    if (status != 0) {
        return {std::nullopt, std::nullopt, SystemErrorText(status)};
    }
    const AddrInfoList owned(list);
    return FirstOfEachFamily(list);
}

std::string NumericHostText(const UdpDestination& address) {
    if (!StartWinsock()) {
        return {};
    }
    wchar_t text[NI_MAXHOST] = {};
    if (GetNameInfoW(reinterpret_cast<const sockaddr*>(&address.address), address.length, text, NI_MAXHOST, nullptr, 0,
                     NI_NUMERICHOST) != 0) {
        return {};
    }
    return Utf8FromWide(text);
}

int LastError() {
    return WSAGetLastError();
}

int FamilyMismatch() {
    return WSAEAFNOSUPPORT;
}

NativeSocket OpenBroadcastUdp(int family) {
    if (!StartWinsock()) {
        WSASetLastError(WSANOTINITIALISED);
        return kNoSocket;
    }
    // Not inherited: a program this one starts must not hold its sockets.
    const SOCKET socket = WSASocketW(family, SOCK_DGRAM, IPPROTO_UDP, nullptr, 0, WSA_FLAG_NO_HANDLE_INHERIT);
    if (socket != INVALID_SOCKET) {
        const BOOL on = TRUE;
        (void)setsockopt(socket, SOL_SOCKET, SO_BROADCAST, reinterpret_cast<const char*>(&on), sizeof on);
    }
    return socket;
}

void Close(NativeSocket socket) {
    closesocket(socket);
}

std::optional<std::string> MissingInterface(const std::string& name) {
    if (!FindNetworkAdapter(name)) {
        return SystemErrorText(ERROR_NOT_FOUND);
    }
    return std::nullopt;
}

// Windows takes the IPv4 interface index in network byte order and the IPv6 one as it is.
int SendThroughInterface(NativeSocket socket, int family, const std::string& name) {
    const auto adapter = FindNetworkAdapter(name);
    const unsigned long index = !adapter ? 0 : family == AF_INET6 ? adapter->ipv6Index : adapter->ipv4Index;
    if (index == 0) {
        return adapter ? WSAEAFNOSUPPORT : ERROR_NOT_FOUND;
    }
    const DWORD value = family == AF_INET6 ? index : htonl(index);
    const int level = family == AF_INET6 ? IPPROTO_IPV6 : IPPROTO_IP;
    const int option = family == AF_INET6 ? IPV6_UNICAST_IF : IP_UNICAST_IF;
    if (setsockopt(socket, level, option, reinterpret_cast<const char*>(&value), sizeof value) != 0) {
        return WSAGetLastError();
    }
    return 0;
}

bool SendTo(NativeSocket socket, const UdpDestination& to, std::span<const std::uint8_t> bytes) {
    return sendto(socket, reinterpret_cast<const char*>(bytes.data()), static_cast<int>(bytes.size()), 0,
                  reinterpret_cast<const sockaddr*>(&to.address), to.length) != SOCKET_ERROR;
}

} // namespace socket_calls

// Winsock sends one datagram a call.
void UdpSender::SendRun(const FamilySocket& socket, std::span<const UdpDatagram> datagrams,
                        std::span<UdpSendResult> results) {
    for (std::size_t i = 0; i < datagrams.size(); ++i) {
        results[i] = socket_calls::SendTo(socket.fd, *datagrams[i].destination, datagrams[i].bytes)
                         ? UdpSendResult{}
                         : UdpSendResult{UdpSendStatus::SendFailed, SystemErrorText(WSAGetLastError())};
    }
}

} // namespace norvane

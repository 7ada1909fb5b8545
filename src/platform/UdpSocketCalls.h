#pragma once

#include "platform/UdpSocket.h"

#if !defined(_WIN32)
#include <netdb.h>
#endif

#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <string>

// The socket calls that UdpSocket.cpp and TcpProbe.cpp make; UdpSocket_posix.cpp and UdpSocket_win.cpp
// hold them.
namespace norvane::socket_calls {

// The first address of each family that a lookup gave, or the resolver's reason when it failed.
struct FirstAddresses {
    std::optional<UdpDestination> ipv4;
    std::optional<UdpDestination> ipv6;
    std::string error; // empty when the lookup succeeded
};

// What a UDP lookup asks for (addrinfo on POSIX systems, ADDRINFOW on Windows); `numericOnly` takes
// an address text and never asks a name server.
template <typename AddressInfo> [[nodiscard]] AddressInfo UdpHints(int family, bool numericOnly) {
    AddressInfo hints{};
    hints.ai_family = family;
    hints.ai_socktype = SOCK_DGRAM;
    hints.ai_protocol = IPPROTO_UDP;
    hints.ai_flags = (numericOnly ? AI_NUMERICHOST : 0) | AI_NUMERICSERV;
    return hints;
}

// The first address of each family in a lookup's list (addrinfo on POSIX systems, ADDRINFOW on Windows).
template <typename AddressInfo> [[nodiscard]] FirstAddresses FirstOfEachFamily(const AddressInfo* list) {
    FirstAddresses first;
    for (; list != nullptr; list = list->ai_next) {
        auto& slot = list->ai_family == AF_INET ? first.ipv4 : first.ipv6;
        if ((list->ai_family == AF_INET || list->ai_family == AF_INET6) && !slot &&
            list->ai_addrlen <= sizeof(sockaddr_storage)) {
            slot.emplace();
            std::memcpy(&slot->address, list->ai_addr, list->ai_addrlen);
            slot->length = static_cast<socklen_t>(list->ai_addrlen);
        }
    }
    return first;
}

// A UDP lookup of `host` with UdpHints.
[[nodiscard]] FirstAddresses LookUpUdp(const std::string& host, std::uint16_t port, int family, bool numericOnly);

// The numeric text of an address that is not IPv4, or empty.
[[nodiscard]] std::string NumericHostText(const UdpDestination& address);

// The error number of the calling thread's last failed socket call, as SystemErrorText takes it.
[[nodiscard]] int LastError();

// The error number that says an address family does not fit.
[[nodiscard]] int FamilyMismatch();

// A fresh UDP socket that is not inherited by programs this one starts, with SO_BROADCAST set when
// the system allows it; kNoSocket when it could not be opened (LastError() tells why).
[[nodiscard]] NativeSocket OpenBroadcastUdp(int family);

void Close(NativeSocket socket);

// The system's reason when there is no interface of that name.
[[nodiscard]] std::optional<std::string> MissingInterface(const std::string& name);

// Makes `socket` send through the named interface only; 0, or the system's reason.
[[nodiscard]] int SendThroughInterface(NativeSocket socket, int family, const std::string& name);

[[nodiscard]] bool SendTo(NativeSocket socket, const UdpDestination& to, std::span<const std::uint8_t> bytes);

} // namespace norvane::socket_calls

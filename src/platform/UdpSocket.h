#pragma once

#if defined(_WIN32)
#include <winsock2.h>
#include <ws2tcpip.h>
#else
#include <netinet/in.h>
#include <sys/socket.h>
#endif

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace norvane {

// A socket as the system hands it out: a descriptor on POSIX systems, a SOCKET on Windows.
#if defined(_WIN32)
using NativeSocket = SOCKET;
inline constexpr NativeSocket kNoSocket = INVALID_SOCKET;
#else
using NativeSocket = int;
inline constexpr NativeSocket kNoSocket = -1;
#endif

// A resolved datagram destination: the address and port as the socket calls take them.
struct UdpDestination {
    sockaddr_storage address{};
    socklen_t length = 0;

    [[nodiscard]] int Family() const { return address.ss_family; }
    [[nodiscard]] bool IsIPv6() const { return address.ss_family == AF_INET6; }
    // The numeric address text, without the port.
    [[nodiscard]] std::string NumericText() const;
};

// Four octets already read by the caller; no resolver sees them.
[[nodiscard]] UdpDestination IPv4Destination(const std::array<std::uint8_t, 4>& octets, std::uint16_t port);

// An IPv6 address text (a zone such as "%v0" allowed), never a host name.
[[nodiscard]] std::optional<UdpDestination> IPv6Destination(const std::string& text, std::uint16_t port);

struct UdpResolveResult {
    std::optional<UdpDestination> destination;
    std::string error; // the resolver's reason when there is no destination
};

// An IPv6 text resolves as IPv6 only; anything else is a host name for the system resolver, whose
// first IPv4 result wins over its first IPv6 result. Dotted IPv4 texts are the caller's to read:
// the resolver takes a leading zero for octal.
[[nodiscard]] UdpResolveResult ResolveUdpDestination(const std::string& host, std::uint16_t port);

enum class UdpSendStatus { Sent, SocketFailed, SendFailed };

struct UdpSendResult {
    UdpSendStatus status = UdpSendStatus::Sent;
    std::string error; // the system's reason for a failure
};

// One datagram from a fresh socket of the destination's family with SO_BROADCAST set; the socket
// is neither bound nor connected and is always closed. A refused SO_BROADCAST does not stop the send.
[[nodiscard]] UdpSendResult SendUdpDatagram(const UdpDestination& destination, std::span<const std::uint8_t> bytes);

// One datagram of a batch; the destination and the bytes must outlive the call that sends them.
struct UdpDatagram {
    const UdpDestination* destination = nullptr;
    std::span<const std::uint8_t> bytes;
};

struct UdpSenderSetup {
    // Every socket sends through this interface only, when not empty: a Linux interface name
    // (SO_BINDTODEVICE), or an adapter's name as Windows shows it (IP_UNICAST_IF).
    std::string interfaceName;
    std::optional<UdpDestination> localAddress; // bound before the first send; only its family is sent
};

enum class UdpSetupFault { None, NoSuchInterface, InterfaceRefused, LocalAddressRefused, SocketFailed };

struct UdpSenderOpened;

// Sends many datagrams through one socket per address family, each with SO_BROADCAST set and
// opened when its family is first needed, handing them to the system in batches.
class UdpSender final {
public:
    // A missing interface or a local address that cannot be bound is reported here, before anything is sent.
    [[nodiscard]] static UdpSenderOpened Open(UdpSenderSetup setup);

    ~UdpSender();
    UdpSender(UdpSender&& other) noexcept;
    UdpSender& operator=(UdpSender&&) = delete;
    UdpSender(const UdpSender&) = delete;
    UdpSender& operator=(const UdpSender&) = delete;

    // Sends in the order given; results[i] tells what became of datagrams[i].
    void Send(std::span<const UdpDatagram> datagrams, std::span<UdpSendResult> results);

private:
    explicit UdpSender(UdpSenderSetup setup);

    struct FamilySocket {
        int family = 0;
        NativeSocket fd = kNoSocket;
        UdpSetupFault fault = UdpSetupFault::None; // why the socket could not be opened
        std::string error;
    };

    FamilySocket& SocketFor(int family);
    void OpenSocket(FamilySocket& socket) const;
    void SendRun(const FamilySocket& socket, std::span<const UdpDatagram> datagrams, std::span<UdpSendResult> results);

    // What a batch is handed to the system in: sendmmsg's headers on Linux, nothing on Windows.
    struct Batch {
#if !defined(_WIN32)
        std::vector<struct mmsghdr> headers;
        std::vector<struct iovec> vectors;
#endif
    };

    UdpSenderSetup m_setup;
    std::array<FamilySocket, 2> m_sockets;
    Batch m_batch;
};

struct UdpSenderOpened {
    std::optional<UdpSender> sender;
    UdpSetupFault fault = UdpSetupFault::None;
    std::string error; // the system's reason for the fault
};

} // namespace norvane

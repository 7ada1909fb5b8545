#pragma once

#include "platform/UdpSocket.h"

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

namespace norvane {

// What became of one magic packet.
enum class SendOutcome {
    Sent,
    EmptyMac,     // no MAC text: nothing sent
    MacTooShort,  // fewer than twelve characters after "-" and ":" are removed
    Unresolved,   // the destination did not resolve
    SocketFailed, // no socket could be created
    SendFailed,   // the system refused the datagram
};

struct SendReport {
    SendOutcome outcome = SendOutcome::Sent;
    std::string detail;      // the system's reason, for the failures
    std::string destination; // the numeric address the packet went (or would have gone) to
};

// A dotted IPv4 text by IsIPv4Text goes to its decimal address without a resolver ("010" is 10,
// never octal 8); an IPv6 text is IPv6; anything else is a host name, IPv4 results first.
[[nodiscard]] UdpResolveResult ResolveWakeDestination(std::string_view addressText, std::uint16_t port);
// The same, ended by `deadline` however long the system's resolver would take.
[[nodiscard]] UdpResolveResult ResolveWakeDestination(std::string_view addressText, std::uint16_t port,
                                                      std::chrono::steady_clock::time_point deadline);

// Sends one magic packet to UDP port 9 of the address ("" means 255.255.255.255) and says what happened.
[[nodiscard]] SendReport SendMagicPacketReporting(std::string_view macText, std::string_view addressText);

// The same, silent: every failure ends quietly and the call always returns normally.
void SendMagicPacket(std::string_view macText, std::string_view addressText);

} // namespace norvane

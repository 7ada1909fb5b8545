/*
 * Finds the MAC for a host by reducing it to four IPv4 octets, directly or by name resolution, and
 * looking these up in the system's neighbour table. The table is read before a datagram is sent,
 * and the datagram goes out only when the entry is missing and ask is set. Whatever the outcome,
 * just one of mac and error is filled.
 */
#include "cli/HostMac.h"

#include "cli/TerminalText.h"
#include "platform/NeighbourTable.h"
#include "platform/UdpSocket.h"
#include "wol/Ipv4.h"
#include "wol/SendMagicPacket.h"

#include <chrono>
#include <thread>

namespace norvane::cli {
namespace {

constexpr std::uint16_t kDiscardPort = 9;
constexpr auto kResolveWait = std::chrono::seconds(2);
constexpr auto kPoll = std::chrono::milliseconds(20);

// Two digits per byte, high half first: 0x2C gives kHex[2] and kHex[12], so 2C.
std::string MacText(const std::array<std::uint8_t, 6>& mac) {
    constexpr char kHex[] = "0123456789ABCDEF";
    std::string text;
    for (std::size_t i = 0; i < mac.size(); ++i) {
        if (i > 0) {
            text += '-';
        }
        text += kHex[mac[i] >> 4];
        text += kHex[mac[i] & 0x0F];
    }
    return text;
}

} // namespace

HostMac FindHostMac(std::string_view host, bool ask) {
    const std::string shown = "--host " + TerminalTextUtf8(host);
    std::optional<std::array<std::uint8_t, 4>> octets = IPv4TextOctets(host);
    if (!octets) {
        const UdpResolveResult resolved = ResolveWakeDestination(host, kDiscardPort);
        if (!resolved.destination) {
            return {{}, shown + ": does not resolve: " + resolved.error};
        }
        // Goes by way of the numeric text, so a name that resolved to an IPv6 address stops here.
        octets = IPv4TextOctets(resolved.destination->NumericText());
        if (!octets) {
            return {{}, shown + ": has no IPv4 address, and the neighbour table is IPv4's"};
        }
    }
    const std::string address = IPv4Destination(*octets, 0).NumericText();
    if (const auto mac = NeighbourMac(*octets)) {
        return {MacText(*mac), {}};
    }
    if (ask) {
        (void)SendUdpDatagram(IPv4Destination(*octets, kDiscardPort), {});
        // The steady clock keeps the wait at two seconds even when the system time is changed
        // meanwhile.
        const auto deadline = std::chrono::steady_clock::now() + kResolveWait;
        while (std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(kPoll);
            if (const auto mac = NeighbourMac(*octets)) {
                return {MacText(*mac), {}};
            }
        }
    }
    // The address is added only when the host was not typed as that address already.
    const std::string named = address == host ? shown : shown + " (" + address + ")";
    return {{},
            named + ": the neighbour table holds no MAC for " + address +
                (ask ? ", not even after asking the network for 2 s" : " (a dry run does not ask the network)")};
}

} // namespace norvane::cli

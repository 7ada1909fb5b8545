/*
 * Sends a magic packet in fixed steps: check the MAC, resolve the destination, build the payload,
 * send one datagram. The first step that fails decides the outcome. The reporting and the silent
 * entry point share Send and differ in whether the numeric address is described and whether
 * exceptions get out.
 */
#include "wol/SendMagicPacket.h"

#include "platform/NameLookup.h"
#include "wol/Ipv4.h"
#include "wol/MagicPacket.h"

namespace norvane {
namespace {

constexpr std::string_view kLimitedBroadcast = "255.255.255.255";
constexpr std::uint16_t kDiscardPort = 9;

// The numeric destination text is left out when nobody will read it.
SendReport Send(std::string_view macText, std::string_view addressText, bool describe) {
    // Both MAC checks come before the resolver, so a bad MAC costs no name lookup.
    if (macText.empty()) {
        return {SendOutcome::EmptyMac, {}, {}};
    }
    const std::optional<MacBytes> mac = MacTextToBytes(macText);
    if (!mac) {
        return {SendOutcome::MacTooShort, {}, {}};
    }
    const UdpResolveResult resolved =
        ResolveWakeDestination(addressText.empty() ? kLimitedBroadcast : addressText, kDiscardPort);
    if (!resolved.destination) {
        return {SendOutcome::Unresolved, resolved.error, {}};
    }
    const MagicPacket payload = MagicPacketPayload(*mac);
    const UdpSendResult sent = SendUdpDatagram(*resolved.destination, payload);
    // Starts as Sent and is corrected below. The destination is filled in for failed sends too.
    SendReport report{SendOutcome::Sent, sent.error, describe ? resolved.destination->NumericText() : std::string()};
    if (sent.status == UdpSendStatus::SocketFailed) {
        report.outcome = SendOutcome::SocketFailed;
    } else if (sent.status == UdpSendStatus::SendFailed) {
        report.outcome = SendOutcome::SendFailed;
    }
    return report;
}

} // namespace

UdpResolveResult ResolveWakeDestination(std::string_view addressText, std::uint16_t port) {
    if (const auto octets = IPv4TextOctets(addressText)) {
        return {IPv4Destination(*octets, port), {}};
    }
    return ResolveUdpDestination(std::string(addressText), port);
}

UdpResolveResult ResolveWakeDestination(std::string_view addressText, std::uint16_t port,
                                        std::chrono::steady_clock::time_point deadline) {
    // A numeric address is converted on the spot, so the deadline matters only for the resolver.
    if (const auto octets = IPv4TextOctets(addressText)) {
        return {IPv4Destination(*octets, port), {}};
    }
    return ResolveUdpDestinationBy(std::string(addressText), port, deadline);
}

SendReport SendMagicPacketReporting(std::string_view macText, std::string_view addressText) {
    return Send(macText, addressText, true);
}

void SendMagicPacket(std::string_view macText, std::string_view addressText) {
    // The try covers the copies of the texts as well as the network calls.
    try {
        (void)Send(macText, addressText, false);
    } catch (...) {
        // The window's sender never reports; even running out of memory ends quietly here.
    }
}

} // namespace norvane

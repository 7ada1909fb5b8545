#include "cli/WakeRounds.h"

#include "cli/TerminalText.h"
#include "wol/Ipv4.h"
#include "wol/SendMagicPacket.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <thread>

namespace norvane::cli {
namespace {

constexpr std::string_view kLimitedBroadcast = "255.255.255.255";
// Packets built and handed to the system at a time; it bounds the memory, not the speed.
constexpr std::size_t kBatch = 1024;

void AppendMacBytes(std::string& out, const MacBytes& mac) {
    constexpr char kHex[] = "0123456789ABCDEF";
    for (std::size_t i = 0; i < mac.size(); ++i) {
        if (i > 0) {
            out += ':';
        }
        // High half first, then low: the byte 0x0A gives index 0 and then 10, hence "0A".
        out += kHex[mac[i] >> 4];
        out += kHex[mac[i] & 0x0F];
    }
}

std::string FamilyName(const UdpDestination& address) {
    return address.IsIPv6() ? "IPv6" : "IPv4";
}

} // namespace

WakeRounds::WakeRounds(const WakeArguments& arguments, TextOrigin origin, WakeOutput& output)
    : m_arguments(arguments), m_origin(origin), m_output(output) {}

std::string WakeRounds::Shown(std::string_view text, bool utf8) const {
    return ShownText{text, utf8}.Shown();
}

std::optional<RoundsOutcome> WakeRounds::FailSetup(const std::string& text) {
    m_output.Fail(text);
    return RoundsOutcome::SetupFailed;
}

std::optional<RoundsOutcome> WakeRounds::OpenEthernet() {
    const std::string interfaceShown = Shown(m_arguments.interfaceName, true);
    EthernetSenderOpened opened = EthernetSender::Open(m_arguments.interfaceName);
    switch (opened.fault) {
    case EthernetFault::None: break;
    case EthernetFault::NoSuchInterface:
        return FailSetup("--interface " + interfaceShown + ": no such network interface");
    case EthernetFault::NoRight:
    case EthernetFault::Unsupported: return FailSetup("--ethernet: " + TerminalTextUtf8(opened.error));
    case EthernetFault::Failed:
        m_output.Fail("cannot open a raw socket: " + TerminalTextUtf8(opened.error));
        return RoundsOutcome::NoneSent;
    }
    m_ethernet.emplace(std::move(*opened.sender));
    // Every frame goes to the one broadcast MAC: the items' own destinations do not apply.
    m_destinations.push_back({std::nullopt, "FF:FF:FF:FF:FF:FF", {}});
    if (!m_arguments.password.empty()) {
        m_suffix += " with password";
    }
    m_suffix += " via " + interfaceShown;
    return std::nullopt;
}

std::optional<RoundsOutcome> WakeRounds::Open() {
    if (m_arguments.ethernet) {
        return OpenEthernet();
    }
    UdpSenderSetup setup;
    setup.interfaceName = m_arguments.interfaceName;
    const std::string interfaceShown = Shown(m_arguments.interfaceName, true);
    std::string fromShown;
    if (const auto& from = m_arguments.from) {
        fromShown = Shown(*from, true);
        if (const auto octets = IPv4TextOctets(*from)) {
            setup.localAddress = IPv4Destination(*octets, 0);
        } else {
            setup.localAddress = IPv6Destination(*from, 0);
        }
        if (!setup.localAddress) {
            return FailSetup("--from \"" + fromShown + "\" is not an IPv4 or IPv6 address");
        }
        m_from = setup.localAddress;
    }
    UdpSenderOpened opened = UdpSender::Open(std::move(setup));
    switch (opened.fault) {
    case UdpSetupFault::None: break;
    case UdpSetupFault::NoSuchInterface:
        return FailSetup("--interface " + interfaceShown + ": no such network interface");
    case UdpSetupFault::InterfaceRefused:
        return FailSetup("--interface " + interfaceShown + ": the system refused it: " + opened.error);
    case UdpSetupFault::LocalAddressRefused:
        return FailSetup("--from " + fromShown + ": cannot send from this address: " + opened.error);
    case UdpSetupFault::SocketFailed:
        m_output.Fail("cannot open a socket: " + opened.error);
        return RoundsOutcome::NoneSent;
    }
    m_sender.emplace(std::move(*opened.sender));
    if (!m_arguments.password.empty()) {
        m_suffix += " with password";
    }
    if (!m_arguments.interfaceName.empty()) {
        m_suffix += " via " + interfaceShown;
    }
    if (m_arguments.from) {
        m_suffix += " from " + fromShown;
    }
    return std::nullopt;
}

std::string WakeRounds::UnusableMac(std::string_view mac) const {
    if (mac.empty()) {
        return "unusable MAC: the MAC text is empty";
    }
    // Counts what remains besides the separators, so "00-11-22-33-44" is reported with 10
    // characters left.
    std::size_t digits = 0;
    for (const char c : mac) {
        digits += (c != '-' && c != ':') ? 1 : 0;
    }
    return "unusable MAC \"" + Shown(mac, m_origin.addressesTyped) + "\": " + std::to_string(digits) +
           " characters left after removing \"-\" and \":\", 12 needed";
}

WakeRounds::Destination WakeRounds::Lookup(std::string_view text) const {
    const bool utf8 = m_origin.addressesTyped;
    Destination destination;
    if (m_arguments.dryRun) {
        // A dry run asks no name server; a dotted IPv4 text is shown as it would be sent.
        const auto octets = IPv4TextOctets(text);
        // `address` and `error` both stay empty here: Add accepts the item, and SendBatch, which
        // needs the address, does not run in a dry run.
        destination.shown = octets ? IPv4Destination(*octets, 0).NumericText() : Shown(text, utf8);
        return destination;
    }
    UdpResolveResult resolved = ResolveWakeDestination(text, m_arguments.port);
    if (!resolved.destination) {
        destination.error = "destination \"" + Shown(text, utf8) + "\" does not resolve: " + resolved.error;
        return destination;
    }
    destination.shown = TerminalText(resolved.destination->NumericText());
    // A mismatch is caught before anything is sent, and the stored error then fails each item that
    // shares this destination.
    if (m_from && resolved.destination->Family() != m_from->Family()) {
        destination.error = "destination " + destination.shown + " is " + FamilyName(*resolved.destination) +
                            ", but --from " + Shown(*m_arguments.from, true) + " is " + FamilyName(*m_from);
        return destination;
    }
    destination.address = resolved.destination;
    return destination;
}

// Each distinct address text is read or resolved once, however many items share it.
std::uint32_t WakeRounds::DestinationFor(std::string_view broadcast) {
    const std::string_view text = broadcast.empty() ? kLimitedBroadcast : broadcast;
    const auto found = m_known.find(text);
    if (found != m_known.end()) {
        return found->second;
    }
    const auto index = static_cast<std::uint32_t>(m_destinations.size());
    // A failed lookup is kept as well, so a name that does not resolve is asked for once, not once
    // per item.
    m_destinations.push_back(Lookup(text));
    m_known.emplace(text, index);
    return index;
}

void WakeRounds::FailItem(std::string_view name, std::string_view reason) {
    m_anyFailed = true;
    std::string text;
    ShownText{name, m_origin.nameTyped}.AppendTo(text);
    text += ": ";
    text += reason;
    m_output.Fail(text);
}

void WakeRounds::Add(const WakeItemView& item) {
    const auto mac = MacTextToBytes(item.mac);
    if (!mac) {
        FailItem(item.name, UnusableMac(item.mac));
        return;
    }
    const std::uint32_t destination = m_ethernet ? 0 : DestinationFor(item.broadcast);
    if (!m_destinations[destination].error.empty()) {
        FailItem(item.name, m_destinations[destination].error);
        return;
    }
    m_prepared.push_back({item.name, destination, *mac, false});
}

RoundsOutcome WakeRounds::Run() {
    if (m_arguments.dryRun) {
        ReportAll("would send");
    } else {
        SendRounds();
        ReportAll("sent");
    }
    // all_of is true for an empty list, so m_anyFailed tells the cases apart: if each item was
    // turned away in Add the result is NoneSent, while no items at all gives AllSent.
    const bool noneSent = std::all_of(m_prepared.begin(), m_prepared.end(), [](const Prepared& p) { return p.failed; });
    if (noneSent && m_anyFailed) {
        return RoundsOutcome::NoneSent;
    }
    return m_anyFailed ? RoundsOutcome::SomeFailed : RoundsOutcome::AllSent;
}

// Every item once per round; a round starts --interval after the one before it started.
void WakeRounds::SendRounds() {
    const auto start = std::chrono::steady_clock::now();
    for (int round = 0; round < m_arguments.repeat; ++round) {
        // Each start is counted from the common `start`, so delays do not add up: at 100 ms,
        // rounds are due at 0, 100 and 200. A round that overruns makes the next one begin at
        // once.
        std::this_thread::sleep_until(start + std::chrono::milliseconds(m_arguments.intervalMs) * round);
        // 2500 items go out as 0 to 1024, 1024 to 2048 and 2048 to 2500.
        for (std::size_t begin = 0; begin < m_prepared.size(); begin += kBatch) {
            SendBatch(round, begin, std::min(m_prepared.size(), begin + kBatch));
        }
    }
}

void WakeRounds::SendBatch(int round, std::size_t begin, std::size_t end) {
    const std::size_t count = end - begin;
    m_payloads.resize(count);
    m_datagrams.resize(count);
    m_results.resize(count);
    m_frames.resize(m_ethernet ? count : 0);
    m_frameErrors.resize(m_ethernet ? count : 0);
    const std::vector<std::uint8_t>& password = m_arguments.password;
    for (std::size_t i = 0; i < count; ++i) {
        const Prepared& packet = m_prepared[begin + i];
        const MagicPacket magic = MagicPacketPayload(packet.mac);
        std::memcpy(m_payloads[i].data(), magic.data(), magic.size());
        if (!password.empty()) {
            std::memcpy(m_payloads[i].data() + magic.size(), password.data(), password.size());
        }
        const std::span<const std::uint8_t> bytes(m_payloads[i].data(), magic.size() + password.size());
        if (m_ethernet) {
            m_frames[i] = bytes;
        } else {
            m_datagrams[i] = {&*m_destinations[packet.destination].address, bytes};
        }
    }
    if (m_ethernet) {
        m_ethernet->Send(m_frames, m_frameErrors);
        for (std::size_t i = 0; i < count; ++i) {
            m_results[i] = {m_frameErrors[i].empty() ? UdpSendStatus::Sent : UdpSendStatus::SendFailed,
                            m_frameErrors[i]};
        }
    } else {
        m_sender->Send(m_datagrams, m_results);
    }
    for (std::size_t i = 0; i < count; ++i) {
        const UdpSendResult& result = m_results[i];
        if (result.status == UdpSendStatus::Sent) {
            continue;
        }
        Prepared& packet = m_prepared[begin + i];
        packet.failed = true;
        const std::string& shown = m_destinations[packet.destination].shown;
        std::string reason;
        if (m_arguments.repeat > 1) {
            reason = "round " + std::to_string(round + 1) + " of " + std::to_string(m_arguments.repeat) + ": ";
        }
        if (result.status == UdpSendStatus::SocketFailed) {
            reason += "no socket for " + shown;
        } else if (m_ethernet) {
            reason += "the system refused the frame to " + shown;
        } else {
            reason += "the system refused the packet to " + shown + " port " + std::to_string(m_arguments.port);
        }
        FailItem(packet.name, reason + ": " + result.error);
    }
}

// "NAME: sent [N times, M ms apart,] to DEST port P (MAC ..)[ with password][ via IF][ from ADDRESS]"; a
// frame goes "to FF:FF:FF:FF:FF:FF as EtherType 0x0842".
void WakeRounds::ReportAll(std::string_view verb) {
    std::string repeated;
    if (m_arguments.repeat > 1) {
        repeated = " " + std::to_string(m_arguments.repeat) + " times, " + std::to_string(m_arguments.intervalMs) +
                   " ms apart,";
    }
    const std::string port =
        m_ethernet ? std::string(" as EtherType 0x0842 (MAC ") : " port " + std::to_string(m_arguments.port) + " (MAC ";
    for (const Prepared& packet : m_prepared) {
        if (packet.failed) {
            continue;
        }
        std::string& line = m_output.Buffer();
        ShownText{packet.name, m_origin.nameTyped}.AppendTo(line);
        line.append(": ").append(verb).append(repeated).append(" to ");
        line.append(m_destinations[packet.destination].shown).append(port);
        AppendMacBytes(line, packet.mac);
        line.append(")").append(m_suffix).append("\n");
        m_output.Gathered();
    }
}

} // namespace norvane::cli

#include "cli/WakeRounds.h"

#include "cli/TerminalText.h"
#include "platform/UdpSocket.h"
#include "wol/Ipv4.h"
#include "wol/MagicPacket.h"
#include "wol/SendMagicPacket.h"

#include <chrono>
#include <cstdint>
#include <thread>
#include <unordered_map>
#include <vector>

namespace norvane::cli {
namespace {

constexpr std::string_view kLimitedBroadcast = "255.255.255.255";
// Packets built and handed to the system at a time; it bounds the memory, not the speed.
constexpr std::size_t kBatch = 1024;

struct Destination {
    std::optional<UdpDestination> address; // none: it failed (or a dry run does not resolve)
    std::string shown;                     // as the reports show it
    std::string error;                     // why no packet can go there
};

struct Prepared {
    std::uint32_t target = 0;
    std::uint32_t destination = 0;
    MacBytes mac{};
    bool failed = false;
};

void AppendMacBytes(std::string& out, const MacBytes& mac) {
    constexpr char kHex[] = "0123456789ABCDEF";
    for (std::size_t i = 0; i < mac.size(); ++i) {
        if (i > 0) {
            out += ':';
        }
        out += kHex[mac[i] >> 4];
        out += kHex[mac[i] & 0x0F];
    }
}

std::string FamilyName(const UdpDestination& address) {
    return address.IsIPv6() ? "IPv6" : "IPv4";
}

class WakeRun final {
public:
    WakeRun(std::span<const WakeItem> items, TextOrigin origin, const WakeArguments& arguments, WakeOutput& output)
        : m_items(items), m_origin(origin), m_arguments(arguments), m_output(output) {}

    RoundsOutcome Run() {
        if (!Setup()) {
            return m_setupFailed ? RoundsOutcome::SetupFailed : RoundsOutcome::NoneSent;
        }
        Prepare();
        if (m_arguments.dryRun) {
            ReportAll("would send");
        } else {
            SendRounds();
            ReportAll("sent");
        }
        std::size_t sent = 0;
        for (const Prepared& packet : m_prepared) {
            sent += packet.failed ? 0 : 1;
        }
        if (sent == 0 && m_anyFailed) {
            return RoundsOutcome::NoneSent;
        }
        return m_anyFailed ? RoundsOutcome::SomeFailed : RoundsOutcome::AllSent;
    }

private:
    [[nodiscard]] std::string Shown(std::string_view text, bool utf8) const { return ShownText{text, utf8}.Shown(); }

    bool FailSetup(const std::string& text) {
        m_output.Fail(text);
        m_setupFailed = true;
        return false;
    }

    // The local address and the interface are checked before anything is sent, in a dry run too.
    bool Setup() {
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
        case UdpSetupFault::SocketFailed: m_output.Fail("cannot open a socket: " + opened.error); return false;
        }
        m_sender.emplace(std::move(*opened.sender));
        m_suffix.clear();
        if (!m_arguments.interfaceName.empty()) {
            m_suffix += " via " + interfaceShown;
        }
        if (m_arguments.from) {
            m_suffix += " from " + fromShown;
        }
        return true;
    }

    [[nodiscard]] std::string UnusableMac(std::string_view mac) const {
        if (mac.empty()) {
            return "unusable MAC: the MAC text is empty";
        }
        std::size_t digits = 0;
        for (const char c : mac) {
            digits += (c != '-' && c != ':') ? 1 : 0;
        }
        return "unusable MAC \"" + Shown(mac, m_origin.addressesTyped) + "\": " + std::to_string(digits) +
               " characters left after removing \"-\" and \":\", 12 needed";
    }

    // Each distinct address text is read or resolved once, however many targets share it.
    Destination Lookup(std::string_view text) const {
        const bool utf8 = m_origin.addressesTyped;
        Destination destination;
        const auto octets = IPv4TextOctets(text);
        if (m_arguments.dryRun) {
            destination.shown = octets ? IPv4Destination(*octets, 0).NumericText() : Shown(text, utf8);
            return destination;
        }
        UdpResolveResult resolved = ResolveWakeDestination(text, m_arguments.port);
        if (!resolved.destination) {
            destination.error = "destination \"" + Shown(text, utf8) + "\" does not resolve: " + resolved.error;
            return destination;
        }
        destination.shown = TerminalText(resolved.destination->NumericText());
        if (m_from && resolved.destination->Family() != m_from->Family()) {
            destination.error = "destination " + destination.shown + " is " +
                                FamilyName(*resolved.destination) + ", but --from " +
                                Shown(*m_arguments.from, true) + " is " + FamilyName(*m_from);
            return destination;
        }
        destination.address = resolved.destination;
        return destination;
    }

    std::uint32_t DestinationFor(const WakeItem& item) {
        const std::string_view text = item.broadcast.empty() ? kLimitedBroadcast : std::string_view(item.broadcast);
        const auto found = m_known.find(text);
        if (found != m_known.end()) {
            return found->second;
        }
        const auto index = static_cast<std::uint32_t>(m_destinations.size());
        m_destinations.push_back(Lookup(text));
        m_known.emplace(text, index);
        return index;
    }

    void AppendName(std::string& out, const WakeItem& item) const {
        ShownText{item.name, m_origin.nameTyped}.AppendTo(out);
    }

    void FailTarget(const WakeItem& item, std::string_view reason) {
        m_anyFailed = true;
        std::string text;
        AppendName(text, item);
        text += ": ";
        text += reason;
        m_output.Fail(text);
    }

    void Prepare() {
        m_prepared.reserve(m_items.size());
        for (std::size_t i = 0; i < m_items.size(); ++i) {
            const WakeItem& item = m_items[i];
            if (!item.checked) {
                continue;
            }
            const auto mac = MacTextToBytes(item.mac);
            if (!mac) {
                FailTarget(item, UnusableMac(item.mac));
                continue;
            }
            const std::uint32_t destination = DestinationFor(item);
            if (!m_destinations[destination].error.empty()) {
                FailTarget(item, m_destinations[destination].error);
                continue;
            }
            m_prepared.push_back({static_cast<std::uint32_t>(i), destination, *mac, false});
        }
    }

    // Every target once per round; a round starts --interval after the one before it started.
    void SendRounds() {
        const auto start = std::chrono::steady_clock::now();
        for (int round = 0; round < m_arguments.repeat; ++round) {
            std::this_thread::sleep_until(start + std::chrono::milliseconds(m_arguments.intervalMs) * round);
            for (std::size_t begin = 0; begin < m_prepared.size(); begin += kBatch) {
                SendBatch(round, begin, std::min(m_prepared.size(), begin + kBatch));
            }
        }
    }

    void SendBatch(int round, std::size_t begin, std::size_t end) {
        const std::size_t count = end - begin;
        m_payloads.resize(count);
        m_datagrams.resize(count);
        m_results.resize(count);
        for (std::size_t i = 0; i < count; ++i) {
            const Prepared& packet = m_prepared[begin + i];
            m_payloads[i] = MagicPacketPayload(packet.mac);
            m_datagrams[i] = {&*m_destinations[packet.destination].address, m_payloads[i]};
        }
        m_sender->Send(m_datagrams, m_results);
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
            reason += result.status == UdpSendStatus::SocketFailed
                          ? "no socket for " + shown
                          : "the system refused the packet to " + shown + " port " + std::to_string(m_arguments.port);
            FailTarget(m_items[packet.target], reason + ": " + result.error);
        }
    }

    // "NAME: sent [N times, M ms apart,] to DEST port P (MAC ..)[ via IF][ from ADDRESS]"
    void ReportAll(std::string_view verb) {
        std::string repeated;
        if (m_arguments.repeat > 1) {
            repeated = " " + std::to_string(m_arguments.repeat) + " times, " + std::to_string(m_arguments.intervalMs) +
                       " ms apart,";
        }
        const std::string port = " port " + std::to_string(m_arguments.port) + " (MAC ";
        for (const Prepared& packet : m_prepared) {
            if (packet.failed) {
                continue;
            }
            std::string& line = m_output.Buffer();
            AppendName(line, m_items[packet.target]);
            line.append(": ").append(verb).append(repeated).append(" to ");
            line.append(m_destinations[packet.destination].shown).append(port);
            AppendMacBytes(line, packet.mac);
            line.append(")").append(m_suffix).append("\n");
            m_output.Gathered();
        }
    }

    std::span<const WakeItem> m_items;
    TextOrigin m_origin;
    const WakeArguments& m_arguments;
    WakeOutput& m_output;
    std::optional<UdpSender> m_sender;
    std::optional<UdpDestination> m_from;
    std::string m_suffix;
    bool m_setupFailed = false;
    bool m_anyFailed = false;
    std::vector<Destination> m_destinations;
    std::unordered_map<std::string_view, std::uint32_t> m_known;
    std::vector<Prepared> m_prepared;
    std::vector<MagicPacket> m_payloads;
    std::vector<UdpDatagram> m_datagrams;
    std::vector<UdpSendResult> m_results;
};

} // namespace

RoundsOutcome WakeInRounds(std::span<const WakeItem> items, TextOrigin origin, const WakeArguments& arguments,
                           WakeOutput& output) {
    return WakeRun(items, origin, arguments, output).Run();
}

} // namespace norvane::cli

#pragma once

#include "cli/WakeArguments.h"
#include "cli/WakeOutput.h"
#include "platform/EthernetFrames.h"
#include "platform/UdpSocket.h"
#include "store/TargetStore.h"
#include "wol/MagicPacket.h"

#include <array>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace norvane::cli {

// Stored texts are Windows-1250; texts from the command line are UTF-8.
struct TextOrigin {
    bool nameTyped = false;
    bool addressesTyped = false; // the MAC and the destination
};

enum class RoundsOutcome {
    AllSent,     // every item's packets were handed to the system (or, dry, would be); also for none
    SomeFailed,  // at least one item failed, at least one packet went out (or would)
    NoneSent,    // there were items, and not one packet went out (or would)
    SetupFailed, // --interface or --from does not exist; nothing was sent
};

// Sends the packet of every item added --repeat times in rounds (A B A B ...), --interval apart,
// through one socket per address family, and reports each item on the output; an empty
// broadcast text means 255.255.255.255. With --dry-run it only says what it would send.
class WakeRounds final {
public:
    WakeRounds(const WakeArguments& arguments, TextOrigin origin, WakeOutput& output);

    // Checks --interface and --from (in a dry run too) and opens the sockets; on failure, what the
    // run amounts to, and nothing may be added or sent.
    [[nodiscard]] std::optional<RoundsOutcome> Open();
    // An item (stored, or the one --mac makes), reported at once when it cannot be woken; its texts must outlive Run().
    void Add(const WakeItemView& item);
    [[nodiscard]] RoundsOutcome Run();
    // Why a MAC text gives no packet.
    [[nodiscard]] std::string UnusableMac(std::string_view mac) const;

private:
    struct Destination {
        std::optional<UdpDestination> address; // none: it failed (or a dry run does not resolve)
        std::string shown;                     // as the reports show it
        std::string error;                     // why no packet can go there
    };

    struct Prepared {
        std::string_view name;
        std::uint32_t destination = 0;
        MacBytes mac{};
        bool failed = false;
    };

    [[nodiscard]] std::string Shown(std::string_view text, bool utf8) const;
    std::optional<RoundsOutcome> FailSetup(const std::string& text);
    std::optional<RoundsOutcome> OpenEthernet();
    [[nodiscard]] Destination Lookup(std::string_view text) const;
    std::uint32_t DestinationFor(std::string_view broadcast);
    void FailItem(std::string_view name, std::string_view reason);
    void SendRounds();
    void SendBatch(int round, std::size_t begin, std::size_t end);
    void ReportAll(std::string_view verb);

    const WakeArguments& m_arguments;
    TextOrigin m_origin;
    WakeOutput& m_output;
    std::optional<UdpSender> m_sender;
    std::optional<EthernetSender> m_ethernet; // with --ethernet, in place of m_sender
    std::optional<UdpDestination> m_from;
    std::string m_suffix; // " via IF from ADDRESS" of the report lines
    bool m_anyFailed = false;
    std::vector<Destination> m_destinations;
    std::unordered_map<std::string_view, std::uint32_t> m_known; // address text to destination
    std::deque<Prepared> m_prepared; // grows without moving: thousands of items arrive one by one
    // The packet and up to six password bytes after it.
    std::vector<std::array<std::uint8_t, sizeof(MagicPacket) + 6>> m_payloads;
    std::vector<UdpDatagram> m_datagrams;
    std::vector<UdpSendResult> m_results;
    std::vector<std::span<const std::uint8_t>> m_frames; // with --ethernet, in place of m_datagrams
    std::vector<std::string> m_frameErrors;
};

} // namespace norvane::cli

#include "cli/WakeCommand.h"

#include "cli/TargetListing.h"
#include "cli/TerminalText.h"
#include "common/CodePage.h"
#include "common/Error.h"
#include "common/VersionText.h"
#include "store/TargetStore.h"
#include "wol/MagicPacket.h"
#include "wol/SendMagicPacket.h"

#include <cstdio>
#include <string>

namespace norvane::cli {
namespace {

constexpr std::string_view kLimitedBroadcast = "255.255.255.255";

// One packet to send: the label (terminal text) names it in every report. Stored texts are
// Windows-1250; texts from the command line are UTF-8.
struct WakeTarget {
    std::string label;
    std::string_view mac;
    std::string_view address;
    bool utf8 = false;

    [[nodiscard]] std::string Shown(std::string_view text) const {
        return utf8 ? TerminalTextUtf8(text) : TerminalText(text);
    }
};

void Print(std::FILE* stream, const std::string& text) {
    std::fwrite(text.data(), 1, text.size(), stream);
}

void Fail(const std::string& text) {
    Print(stderr, "norvane-wake: " + text + "\n");
}

std::string MacBytesText(const MacBytes& mac) {
    char text[18];
    std::snprintf(text, sizeof text, "%02X:%02X:%02X:%02X:%02X:%02X", mac[0], mac[1], mac[2], mac[3], mac[4], mac[5]);
    return text;
}

std::string UnusableMac(const WakeTarget& target) {
    const std::string_view mac = target.mac;
    if (mac.empty()) {
        return "unusable MAC: the MAC text is empty";
    }
    std::size_t digits = 0;
    for (const char c : mac) {
        digits += (c != '-' && c != ':') ? 1 : 0;
    }
    return "unusable MAC \"" + target.Shown(mac) + "\": " + std::to_string(digits) +
           " characters left after removing \"-\" and \":\", 12 needed";
}

bool DryRun(const WakeTarget& target) {
    const auto mac = MacTextToBytes(target.mac);
    if (!mac) {
        Fail(target.label + ": " + UnusableMac(target));
        return false;
    }
    const std::string_view address = target.address.empty() ? kLimitedBroadcast : target.address;
    Print(stdout,
          target.label + ": would send to " + target.Shown(address) + " port 9 (MAC " + MacBytesText(*mac) + ")\n");
    return true;
}

bool Wake(const WakeTarget& target) {
    const SendReport report = SendMagicPacketReporting(target.mac, target.address);
    const std::string destination = TerminalText(report.destination);
    switch (report.outcome) {
    case SendOutcome::Sent:
        Print(stdout, target.label + ": sent to " + destination + " port 9 (MAC " +
                          MacBytesText(*MacTextToBytes(target.mac)) + ")\n");
        return true;
    case SendOutcome::EmptyMac:
    case SendOutcome::MacTooShort: Fail(target.label + ": " + UnusableMac(target)); break;
    case SendOutcome::Unresolved:
        Fail(target.label + ": destination \"" + target.Shown(target.address) +
             "\" does not resolve: " + report.detail);
        break;
    case SendOutcome::SocketFailed: Fail(target.label + ": no socket for " + destination + ": " + report.detail); break;
    case SendOutcome::SendFailed:
        Fail(target.label + ": the system refused the packet to " + destination + " port 9: " + report.detail);
        break;
    }
    return false;
}

bool Send(const WakeTarget& target, bool dryRun) {
    return dryRun ? DryRun(target) : Wake(target);
}

WakeExit Finish(bool allWoken) {
    std::fflush(stdout);
    return allWoken ? WakeExit::Ok : WakeExit::TargetFailed;
}

WakeExit WakeNames(const TargetStoreSnapshot& store, const std::filesystem::path& file, const WakeArguments& a) {
    bool allWoken = true;
    for (const std::string& typed : a.names) {
        const std::string label = TerminalTextUtf8(typed);
        // A name the code page cannot hold cannot be a stored name.
        const std::string name = cp1250::CanEncodeUtf8(typed) ? cp1250::FromUtf8(typed) : std::string();
        if (name.empty() || !store.Contains(name)) {
            Fail(label + ": not in the store " + TerminalTextUtf8(file.string()));
            allWoken = false;
            continue;
        }
        const ItemAddresses addresses = store.ReadOne(name);
        allWoken = Send({label, addresses.mac, addresses.broadcast}, a.dryRun) && allWoken;
    }
    return Finish(allWoken);
}

WakeExit WakeTicked(const TargetStoreSnapshot& store, const std::filesystem::path& file, bool dryRun) {
    bool allWoken = true;
    bool anyTicked = false;
    for (const WakeItem& item : store.Items()) {
        if (item.checked) {
            anyTicked = true;
            allWoken = Send({TerminalText(item.name), item.mac, item.broadcast}, dryRun) && allWoken;
        }
    }
    if (!anyTicked) {
        Print(stderr, "norvane-wake: no target is ticked in " + TerminalTextUtf8(file.string()) + "\n");
    }
    return Finish(allWoken);
}

WakeExit WithStore(const WakeArguments& a, const std::filesystem::path& executable) {
    if (!a.store && executable.empty()) {
        Fail("cannot find the folder of norvane-wake, and with it the store; give --store PATH");
        return WakeExit::StoreUnreadable;
    }
    const std::filesystem::path file =
        a.store ? std::filesystem::path(*a.store) : TargetStorePath(executable.parent_path());
    try {
        const TargetStoreSnapshot store(file);
        switch (a.mode) {
        case WakeMode::List:
            Print(stdout, a.json ? TargetJson(store.Items()) : TargetColumns(store.Items()));
            return Finish(true);
        case WakeMode::Ticked: return WakeTicked(store, file, a.dryRun);
        default: return WakeNames(store, file, a);
        }
    } catch (const Error& error) {
        Fail(TerminalText(error.what()));
        return WakeExit::StoreUnreadable;
    }
}

} // namespace

WakeExit RunWake(const WakeArguments& a, const std::filesystem::path& executable) {
    switch (a.mode) {
    case WakeMode::Help: Print(stdout, WakeUsage()); return Finish(true);
    case WakeMode::Version:
        Print(stdout, "norvane-wake v " + FileVersionText(executable, true) + "\n");
        return Finish(true);
    case WakeMode::Mac: return Finish(Send({TerminalTextUtf8(a.mac), a.mac, a.to, true}, a.dryRun));
    default: return WithStore(a, executable);
    }
}

} // namespace norvane::cli

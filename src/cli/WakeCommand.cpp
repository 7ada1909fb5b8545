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

// A text as the terminal shows it: stored texts are Windows-1250, command-line texts UTF-8.
struct Text {
    std::string_view bytes;
    bool utf8 = false;

    void AppendTo(std::string& out) const {
        if (utf8) {
            out += TerminalTextUtf8(bytes);
        } else {
            AppendTerminalText(out, bytes);
        }
    }
    [[nodiscard]] std::string Shown() const {
        std::string out;
        AppendTo(out);
        return out;
    }
};

// One packet to send; its name labels every report about it.
struct WakeTarget {
    Text name;
    std::string_view mac;
    std::string_view address;
    bool utf8 = false; // whether the MAC and address texts come from the command line

    [[nodiscard]] std::string Label() const { return name.Shown(); }
    [[nodiscard]] std::string Shown(std::string_view text) const { return Text{text, utf8}.Shown(); }
};

void Print(std::FILE* stream, const std::string& text) {
    std::fwrite(text.data(), 1, text.size(), stream);
}

void Fail(const std::string& text) {
    Print(stderr, "norvane-wake: " + text + "\n");
}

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

// One line on stdout per packet; the buffer is reused because --ticked may print thousands.
void PrintPacket(const WakeTarget& target, std::string_view verb, std::string_view destination, const MacBytes& mac) {
    static std::string line;
    line.clear();
    target.name.AppendTo(line);
    line.append(": ").append(verb).append(" ").append(destination).append(" port 9 (MAC ");
    AppendMacBytes(line, mac);
    line.append(")\n");
    Print(stdout, line);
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
        Fail(target.Label() + ": " + UnusableMac(target));
        return false;
    }
    const std::string_view address = target.address.empty() ? kLimitedBroadcast : target.address;
    PrintPacket(target, "would send to", target.Shown(address), *mac);
    return true;
}

bool Wake(const WakeTarget& target) {
    const SendReport report = SendMagicPacketReporting(target.mac, target.address);
    const std::string destination = TerminalText(report.destination);
    switch (report.outcome) {
    case SendOutcome::Sent: PrintPacket(target, "sent to", destination, *MacTextToBytes(target.mac)); return true;
    case SendOutcome::EmptyMac:
    case SendOutcome::MacTooShort: Fail(target.Label() + ": " + UnusableMac(target)); break;
    case SendOutcome::Unresolved:
        Fail(target.Label() + ": destination \"" + target.Shown(target.address) +
             "\" does not resolve: " + report.detail);
        break;
    case SendOutcome::SocketFailed:
        Fail(target.Label() + ": no socket for " + destination + ": " + report.detail);
        break;
    case SendOutcome::SendFailed:
        Fail(target.Label() + ": the system refused the packet to " + destination + " port 9: " + report.detail);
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
        // A name the code page cannot hold cannot be a stored name.
        const std::string name = cp1250::CanEncodeUtf8(typed) ? cp1250::FromUtf8(typed) : std::string();
        if (name.empty() || !store.Contains(name)) {
            Fail(TerminalTextUtf8(typed) + ": not in the store " + TerminalTextUtf8(file.string()));
            allWoken = false;
            continue;
        }
        const ItemAddresses addresses = store.ReadOne(name);
        allWoken = Send({{typed, true}, addresses.mac, addresses.broadcast}, a.dryRun) && allWoken;
    }
    return Finish(allWoken);
}

WakeExit WakeTicked(const TargetStoreSnapshot& store, const std::filesystem::path& file, bool dryRun) {
    bool allWoken = true;
    bool anyTicked = false;
    for (const WakeItem& item : store.Items()) {
        if (item.checked) {
            anyTicked = true;
            allWoken = Send({{item.name}, item.mac, item.broadcast}, dryRun) && allWoken;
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
    case WakeMode::Mac: return Finish(Send({{a.mac, true}, a.mac, a.to, true}, a.dryRun));
    default: return WithStore(a, executable);
    }
}

} // namespace norvane::cli

#include "cli/WakeArguments.h"

namespace norvane::cli {
namespace {

struct Collected {
    WakeArguments result;
    bool ticked = false, list = false, help = false, version = false;
    std::optional<std::string> mac, to;
};

ParsedArguments Error(std::string text) {
    return {std::nullopt, std::move(text)};
}

// Exactly one way of choosing what to do, and only the options that belong to it.
ParsedArguments Validate(Collected c) {
    WakeArguments& a = c.result;
    if (c.help || c.version) {
        a.mode = c.help ? WakeMode::Help : WakeMode::Version;
        return {a, {}};
    }
    const int modes = int{!a.names.empty()} + int{c.ticked} + int{c.list} + int{c.mac.has_value()};
    if (modes == 0) {
        return Error("nothing to do: give target names, --ticked, --list or --mac");
    }
    if (modes > 1) {
        return Error("target names, --ticked, --list and --mac exclude one another");
    }
    if (c.list) {
        a.mode = WakeMode::List;
    } else if (c.ticked) {
        a.mode = WakeMode::Ticked;
    } else if (c.mac) {
        a.mode = WakeMode::Mac;
        a.mac = *c.mac;
        a.to = c.to.value_or(std::string());
    }
    if (a.json && a.mode != WakeMode::List) {
        return Error("--json goes with --list");
    }
    if (a.dryRun && a.mode == WakeMode::List) {
        return Error("--dry-run goes with target names, --ticked or --mac");
    }
    if (c.to && a.mode != WakeMode::Mac) {
        return Error("--to goes with --mac");
    }
    if (a.store && a.mode == WakeMode::Mac) {
        return Error("--mac does not use the store; leave out --store");
    }
    return {a, {}};
}

} // namespace

ParsedArguments ParseWakeArguments(std::span<const std::string_view> args) {
    Collected c;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string_view arg = args[i];
        if (optionsEnded || arg.empty() || arg[0] != '-' || arg == "-") {
            c.result.names.emplace_back(arg);
            continue;
        }
        std::optional<std::string_view> inlineValue;
        if (const auto equals = arg.find('='); arg.starts_with("--") && equals != std::string_view::npos) {
            inlineValue = arg.substr(equals + 1);
            arg = arg.substr(0, equals);
        }
        const auto takesValue = [&](std::optional<std::string>& target) -> bool {
            if (inlineValue) {
                target = std::string(*inlineValue);
            } else if (i + 1 < args.size()) {
                target = std::string(args[++i]);
            } else {
                return false;
            }
            return true;
        };
        const bool flag = !inlineValue;
        if (arg == "--" && flag) {
            optionsEnded = true;
        } else if ((arg == "--help" || arg == "-h") && flag) {
            c.help = true;
        } else if (arg == "--version" && flag) {
            c.version = true;
        } else if (arg == "--ticked" && flag) {
            c.ticked = true;
        } else if (arg == "--list" && flag) {
            c.list = true;
        } else if (arg == "--json" && flag) {
            c.result.json = true;
        } else if (arg == "--dry-run" && flag) {
            c.result.dryRun = true;
        } else if (arg == "--mac" || arg == "--to" || arg == "--store") {
            auto& target = arg == "--mac" ? c.mac : arg == "--to" ? c.to : c.result.store;
            if (!takesValue(target)) {
                return Error(std::string(arg) + " needs a value");
            }
        } else {
            return Error("unknown option " + std::string(args[i]));
        }
    }
    return Validate(std::move(c));
}

std::string WakeUsage() {
    return "Usage: norvane-wake [--store PATH] [--dry-run] NAME...\n"
           "       norvane-wake [--store PATH] [--dry-run] --ticked\n"
           "       norvane-wake [--store PATH] --list [--json]\n"
           "       norvane-wake [--dry-run] --mac MAC [--to ADDRESS]\n"
           "       norvane-wake --help | --version\n"
           "\n"
           "Sends Wake-on-LAN magic packets (UDP port 9) to the targets that Norvane keeps.\n"
           "\n"
           "  NAME...          wake these targets of the store, in this order (letter case ignored)\n"
           "  --ticked         wake every target ticked in the store, in file order\n"
           "  --list           print the targets: name, MAC, broadcast address, ticked\n"
           "  --json           with --list: print them as JSON\n"
           "  --mac MAC        send one packet for MAC, without the store\n"
           "  --to ADDRESS     with --mac: the destination (IPv4, IPv6 or host name);\n"
           "                   default 255.255.255.255\n"
           "  --store PATH     the store file; default Data/items.vns beside this program\n"
           "  --dry-run        say what would be sent and send nothing\n"
           "  --help           show this help\n"
           "  --version        show the version\n"
           "\n"
           "Exit status: 0 every packet was handed to the system (or, with --dry-run, would be);\n"
           "1 a target could not be woken (not in the store, unusable MAC, destination does not\n"
           "resolve, the system refused the send); 2 the command line is wrong; 3 the store\n"
           "cannot be read.\n";
}

} // namespace norvane::cli

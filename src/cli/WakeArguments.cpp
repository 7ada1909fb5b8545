/*
 * Turns the words after the program name into a checked WakeArguments or one error text.
 * ParseWakeArguments gathers options and names into a Collected, and Validate then picks the
 * single mode. Validate hands the store edits to ValidateEdit; for the rest it lets TakeValues
 * convert the values and CompanionError refuse options that do not belong to the mode. The order
 * matters: CompanionError reads the mode, the store, the interface name and the --wait target set
 * before it. WakeUsage builds the help text, whose limits and defaults are typed by hand and have
 * to follow the constants here and the initialisers of WakeArguments.
 */
#include "cli/WakeArguments.h"

#include "common/TextRoutines.h"
#include "platform/CommandLineNames.h"
#include "wol/Ipv4.h"

#include <algorithm>
#include <array>

namespace norvane::cli {
namespace {

// The options that take a value; the last one given wins.
enum Value {
    // The order is that of kValueOptions: an option's position there is its Value and also its
    // slot in Collected::values. A new entry goes to the same place in both lists; the
    // static_assert notices a missing name, but not two swapped ones.
    Mac,
    To,
    Store,
    Repeat,
    Interval,
    Port,
    Interface,
    From,
    Wait,
    Timeout,
    Password,
    File,
    Add,
    Remove,
    Host,
    ValueCount
};
constexpr std::array<std::string_view, ValueCount> kValueOptions = {
    "--mac",  "--to",      "--store",    "--repeat", "--interval", "--port",   "--interface", "--from",
    "--wait", "--timeout", "--password", "--file",   "--add",      "--remove", "--host"};
// A name left out would be an empty option that nothing can give.
static_assert(std::all_of(kValueOptions.begin(), kValueOptions.end(), [](std::string_view o) { return !o.empty(); }));

// Both ends belong to the range, so kRepeat accepts 1 as well as 100.
struct Range {
    int low;
    int high;
};
constexpr Range kRepeat{1, 100};
constexpr Range kInterval{0, 60'000};
// The low end of 1 refuses port 0, and the high end is the largest value a std::uint16_t holds, so
// an accepted port can be cast without loss.
constexpr Range kPort{1, 65'535};
constexpr Range kTimeout{1, 86'400};

// The command line as gathered, before any rule on combinations is applied. Flags that choose what
// to do stay here so that Validate can count them; --json, --ethernet and --dry-run go straight
// into `result`, as they only modify a mode.
struct Collected {
    WakeArguments result;
    bool ticked = false, list = false, help = false, version = false, tick = false, untick = false;
    // An empty optional means the option was not given, while "--interface=" leaves an empty
    // string. The checks depend on that difference, since a default such as port 9 in `result`
    // cannot tell whether --port was typed.
    std::array<std::optional<std::string>, ValueCount> values;
};

// The empty optional in `arguments` is what marks a failure; the text only explains it.
ParsedArguments Error(std::string text) {
    return {std::nullopt, std::move(text)};
}

std::string RangeText(Range range) {
    return "a whole number from " + std::to_string(range.low) + " to " + std::to_string(range.high);
}

// Plain decimal digits only: no sign, no blanks, no other notation.
std::optional<int> WholeNumber(std::string_view text, Range range) {
    // Nine digits give at most 999,999,999, which fits a 32-bit int, so the loop below cannot
    // overflow. The limit counts characters, so "0000000022" is refused although its value is
    // small.
    if (text.empty() || text.size() > 9) {
        return std::nullopt;
    }
    int value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        // "100" passes through 1 and 10 to 100.
        value = value * 10 + (c - '0');
    }
    // Checked only after the last digit, since a number on its way up may still be below the low
    // end.
    if (value < range.low || value > range.high) {
        return std::nullopt;
    }
    return value;
}

// Converts one ranged option into `target`; the error names the option and the range.
std::optional<std::string> TakeNumber(const Collected& c, Value option, Range range, int& target) {
    const auto& text = c.values[option];
    // An option that was not given is no error and leaves `target` alone, so the default already
    // in it stays.
    if (!text) {
        return std::nullopt;
    }
    const auto value = WholeNumber(*text, range);
    if (!value) {
        return std::string(kValueOptions[option]) + " takes " + RangeText(range) + ", not \"" + *text + "\"";
    }
    target = *value;
    return std::nullopt;
}

// "host:port", "[ipv6]:port"; an unbracketed host with a colon is ambiguous and refused.
std::optional<WaitTarget> ParseWait(std::string_view text) {
    std::string_view host;
    std::string_view port;
    if (text.starts_with('[')) {
        const auto close = text.find(']');
        // A "]" at the very end makes substr return an empty text, which differs from ":" and is
        // refused. Once the ":" is known to be there, close + 2 is at most the text's length and
        // the substr for the port cannot throw.
        if (close == std::string_view::npos || text.substr(close + 1, 1) != ":") {
            return std::nullopt;
        }
        // In "[fe80::1%eth0]:22" the "]" is at index 13, so the host is the 12 characters
        // "fe80::1%eth0" and the port starts at index 15.
        host = text.substr(1, close - 1);
        port = text.substr(close + 2);
    } else {
        const auto colon = text.find(':');
        // "nas:22" has one colon and splits into "nas" and "22"; "fe80::1:22" has more than one
        // and is refused, because the last group could be a port or a part of the address.
        if (colon == std::string_view::npos || text.find(':', colon + 1) != std::string_view::npos) {
            return std::nullopt;
        }
        host = text.substr(0, colon);
        port = text.substr(colon + 1);
    }
    const auto number = WholeNumber(port, kPort);
    // Catches "[]:22" and ":22" by the empty host, and "nas:" by the port, since WholeNumber
    // refuses an empty text.
    if (host.empty() || !number) {
        return std::nullopt;
    }
    return WaitTarget{std::string(host), static_cast<std::uint16_t>(*number), std::string(text)};
}

// Six bytes as a MAC is written (hex pairs, all apart by "-" or all by ":", or none), or four as
// an IPv4 address is written, decimal as the window reads it.
std::optional<std::vector<std::uint8_t>> ParsePassword(std::string_view text) {
    if (const auto octets = IPv4TextOctets(text)) {
        return std::vector<std::uint8_t>(octets->begin(), octets->end());
    }
    // Six pairs are 12 characters, and five separators between them make 17. With these two
    // lengths alone, text[at + 1] in the loop stays inside the text: the last pair starts at 10 or
    // at 15.
    const bool separated = text.size() == 17;
    if (!separated && text.size() != 12) {
        return std::nullopt;
    }
    const std::size_t step = separated ? 3 : 2;
    std::vector<std::uint8_t> bytes;
    for (std::size_t at = 0; at < text.size(); at += step) {
        // Pairs start at 0, 3, 6 and so on, so the separators are at 2, 5, 8, 11 and 14. Each has
        // to equal the first one, which refuses a mix such as "01-23:45-67-89-AB".
        if (separated && at > 0 && (text[at - 1] != text[2] || (text[2] != '-' && text[2] != ':'))) {
            return std::nullopt;
        }
        const int high = HexDigitValue(text[at]);
        const int low = HexDigitValue(text[at + 1]);
        if (high < 0 || low < 0) {
            return std::nullopt;
        }
        // "AB" gives 10 and 11, and 10 << 4 | 11 is 171.
        bytes.push_back(static_cast<std::uint8_t>(high << 4 | low));
    }
    return bytes;
}

// Converts the values that belong to sending and returns the first error, or nothing when all are
// good. It runs before the options are matched with the mode, so "--list --repeat 0" is answered
// with the range of --repeat.
std::optional<std::string> TakeValues(Collected& c) {
    WakeArguments& a = c.result;
    // TakeNumber writes to an int, so the port goes through a local one that starts at the default
    // and is narrowed after the range check.
    int port = a.port;
    // All four conversions are done while the list is built, in the order written; the loop then
    // picks the first that failed. Values already stored do not matter after an error, as the
    // caller drops the whole result.
    for (const auto& error :
         {TakeNumber(c, Repeat, kRepeat, a.repeat), TakeNumber(c, Interval, kInterval, a.intervalMs),
          TakeNumber(c, Port, kPort, port), TakeNumber(c, Timeout, kTimeout, a.timeoutSeconds)}) {
        if (error) {
            return error;
        }
    }
    a.port = static_cast<std::uint16_t>(port);
    if (const auto& name = c.values[Interface]) {
        // An empty name has to stop here, because CompanionError takes an empty interfaceName to
        // mean that --interface was not given.
        if (name->empty()) {
            return std::string("--interface needs the name of a network interface");
        }
        a.interfaceName = *name;
    }
    if (const auto& from = c.values[From]) {
        if (from->empty()) {
            return std::string("--from needs a local IPv4 or IPv6 address");
        }
        a.from = *from;
    }
    if (const auto& password = c.values[Password]) {
        // A successful parse yields four or six bytes, so an empty a.password keeps its one
        // meaning, that no password was given.
        const auto bytes = ParsePassword(*password);
        if (!bytes) {
            return "--password takes 6 bytes written as a MAC (01-23-45-67-89-AB) or 4 written as an IPv4 "
                   "address (192.168.1.10), not \"" +
                   *password + "\"";
        }
        a.password = *bytes;
    }
    if (const auto& wait = c.values[Wait]) {
        a.wait = ParseWait(*wait);
        // ParseWait leaves a.wait empty on failure, so the same field serves as the result and as
        // the sign of an error.
        if (!a.wait) {
            return "--wait takes HOST:PORT with a port from 1 to 65535, such as nas:22 or [fe80::1%eth0]:22, not \"" +
                   *wait + "\"";
        }
    }
    return std::nullopt;
}

// One edit of the store, with --store and, for --add, the item's fields.
ParsedArguments ValidateEdit(Collected c) {
    WakeArguments& a = c.result;
    // Counts kinds of edit, not how often one was typed: "--add a --add b" counts as one, and the
    // last name wins.
    const int edits = int{c.values[Add].has_value()} + int{c.values[Remove].has_value()} + int{c.tick} + int{c.untick};
    if (edits > 1) {
        return Error("--add, --remove, --tick and --untick exclude one another");
    }
    // The final --untick needs no test: Validate calls this function only when one of the four was
    // given, and the count above has ruled out more than one.
    const std::string_view edit = c.values[Add]      ? "--add"
                                  : c.values[Remove] ? "--remove"
                                  : c.tick           ? "--tick"
                                                     : "--untick";
    const bool withFields = c.values[Add].has_value();
    // Goes through every option with a value, so one added to the enum later is refused with edits
    // until it is let through here. --store, --add and --remove pass, and --mac, --to and --host
    // pass only with --add: "--remove nas --host tv" stops at --host.
    for (std::size_t option = 0; option < ValueCount; ++option) {
        const bool field = option == Mac || option == To || option == Host;
        if (c.values[option] && option != Store && option != Add && option != Remove && !(field && withFields)) {
            return Error(std::string(kValueOptions[option]) + " does not go with " + std::string(edit));
        }
    }
    // The flags have no slot in `values`, so the loop above does not see them and they get their
    // own check.
    for (const auto& [given, flag] :
         {std::pair{c.ticked, "--ticked"}, std::pair{c.list, "--list"}, std::pair{a.ethernet, "--ethernet"},
          std::pair{a.json, "--json"}, std::pair{a.dryRun, "--dry-run"}}) {
        if (given) {
            return Error(std::string(flag) + " does not go with " + std::string(edit));
        }
    }
    // Stays empty without --store, which WithStore takes as the default store.
    a.store = c.values[Store];
    if (c.tick || c.untick) {
        // These two edits take their targets from the plain names, any number of them, whereas
        // --add and --remove carry the one name as their own value.
        if (a.names.empty()) {
            return Error(std::string(edit) + " needs the names of stored targets");
        }
        a.mode = c.tick ? WakeMode::Tick : WakeMode::Untick;
        return {a, {}};
    }
    // In "--add nas tv" the value is "nas" and "tv" is left over as a plain name, so the message
    // names "tv".
    if (!a.names.empty()) {
        return Error(std::string(edit) + " takes one name; \"" + a.names.front() + "\" is one too many");
    }
    if (c.values[Remove]) {
        a.mode = WakeMode::Remove;
        a.item = *c.values[Remove];
        return {a, {}};
    }
    // The two sides are equal when both options were given and also when neither was, so this one
    // test refuses both cases.
    if (c.values[Mac].has_value() == c.values[Host].has_value()) {
        return Error("--add needs either --mac MAC or --host HOST");
    }
    a.mode = WakeMode::Add;
    a.item = *c.values[Add];
    a.mac = c.values[Mac].value_or(std::string());
    a.host = c.values[Host].value_or(std::string());
    // For an edit the default is filled in here. Validate leaves `to` empty when --to is missing
    // from a --mac or --host wake.
    a.to = c.values[To].value_or("255.255.255.255");
    return {a, {}};
}

// The options that go with the way of waking chosen, and only those.
std::optional<std::string> CompanionError(const Collected& c) {
    const WakeArguments& a = c.result;
    if (a.json && a.mode != WakeMode::List) {
        return "--json goes with --list";
    }
    constexpr std::string_view kWakes = " goes with target names, --ticked, --mac, --host or --file";
    // With --list nothing is sent, so the flags that shape the sending are refused rather than
    // ignored.
    for (const auto& [given, flag] : {std::pair{a.dryRun, "--dry-run"}, std::pair{a.ethernet, "--ethernet"}}) {
        if (given && a.mode == WakeMode::List) {
            return flag + std::string(kWakes);
        }
    }
    if (a.ethernet) {
        // TakeValues has already refused an empty name, so empty here can only mean that
        // --interface is missing.
        if (a.interfaceName.empty()) {
            return "--ethernet needs --interface NAME, the interface the frames leave through";
        }
        // Looks at the raw values, because a.port is 9 whether it came from "--port 9" or from the
        // default.
        for (const Value option : {To, Port, From}) {
            if (c.values[option]) {
                return std::string(kValueOptions[option]) +
                       " does not go with --ethernet: its frames go to the broadcast MAC of --interface";
            }
        }
    }
    if (a.mode == WakeMode::List) {
        // Names the first one in the order of this list, not in the order typed.
        for (const Value option : {Repeat, Interval, Port, Interface, From, Wait, Timeout, Password}) {
            if (c.values[option]) {
                return std::string(kValueOptions[option]) + std::string(kWakes);
            }
        }
    }
    // The modes that bring their own MAC, host or list. Names, ticked targets and --list read the
    // store, so --store is accepted with those.
    const bool storeless = a.mode == WakeMode::Mac || a.mode == WakeMode::Host || a.mode == WakeMode::File;
    if (c.values[To] && a.mode != WakeMode::Mac && a.mode != WakeMode::Host) {
        return "--to goes with --mac or --host";
    }
    if (a.store && storeless) {
        return std::string(a.mode == WakeMode::Mac    ? "--mac"
                           : a.mode == WakeMode::Host ? "--host"
                                                      : "--file") +
               " does not use the store; leave out --store";
    }
    // Asks for the raw value, as timeoutSeconds holds 120 even when --timeout was not given.
    if (c.values[Timeout] && !a.wait) {
        return "--timeout goes with --wait";
    }
    return std::nullopt;
}

// Exactly one way of choosing what to do, and only the options that belong to it.
ParsedArguments Validate(Collected c) {
    WakeArguments& a = c.result;
    // Help and version win over every other choice, and --help over --version, so a bad mix of
    // options does not hide the help. An unknown option or a missing value is still an error,
    // because ParseWakeArguments returns before it gets here.
    if (c.help || c.version) {
        a.mode = c.help ? WakeMode::Help : WakeMode::Version;
        return {a, {}};
    }
    // Edits branch off before TakeValues, so "--add nas --repeat 0" is told that --repeat does not
    // go with --add, not that 0 is out of range.
    if (c.values[Add] || c.values[Remove] || c.tick || c.untick) {
        return ValidateEdit(std::move(c));
    }
    if (const auto error = TakeValues(c)) {
        return Error(*error);
    }
    // These are references into `c`, which must not be moved from while they are in use.
    const auto& mac = c.values[Mac];
    const auto& file = c.values[File];
    const auto& host = c.values[Host];
    // Each way of choosing counts once, however many names there are: "nas tv" gives 1 and is
    // fine, while "nas --list" gives 2 and is refused.
    const int modes = int{!a.names.empty()} + int{c.ticked} + int{c.list} + int{mac.has_value()} +
                      int{host.has_value()} + int{file.has_value()};
    if (modes == 0) {
        return Error("nothing to do: give target names, --ticked, --list, --mac, --host or --file");
    }
    if (modes > 1) {
        return Error("target names, --ticked, --list, --mac, --host and --file exclude one another");
    }
    // Plain names need no branch, since WakeMode::Names is the initial mode.
    if (c.list) {
        a.mode = WakeMode::List;
    } else if (file) {
        if (file->empty()) {
            return Error("--file needs a path, or - for standard input");
        }
        a.mode = WakeMode::File;
        a.file = *file;
    } else if (c.ticked) {
        a.mode = WakeMode::Ticked;
    } else if (mac || host) {
        a.mode = mac ? WakeMode::Mac : WakeMode::Host;
        a.mac = mac.value_or(std::string());
        a.host = host.value_or(std::string());
        a.to = c.values[To].value_or(std::string());
    }
    // Set before CompanionError, which refuses a store for the modes that do not use one.
    a.store = c.values[Store];
    if (const auto error = CompanionError(c)) {
        return Error(*error);
    }
    return {a, {}};
}

} // namespace

ParsedArguments ParseWakeArguments(std::span<const std::string_view> args) {
    // The loop only gathers: its own errors are an unknown option and a value that is not there.
    // What may be combined is left to Validate, so options can come in any order and between
    // names.
    Collected c;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string_view arg = args[i];
        // A lone "-" and an empty argument count as names, and after "--" so does everything else.
        // The test for empty has to precede arg[0].
        if (optionsEnded || arg.empty() || arg[0] != '-' || arg == "-") {
            c.result.names.emplace_back(arg);
            continue;
        }
        std::optional<std::string_view> inlineValue;
        // Splits at the first "=" only, so "--host=a=b" gives the value "a=b". An argument with a
        // single dash is not split.
        if (const auto equals = arg.find('='); arg.starts_with("--") && equals != std::string_view::npos) {
            inlineValue = arg.substr(equals + 1);
            arg = arg.substr(0, equals);
        }
        // False once a value was attached with "=", so "--list=1" matches none of the flags below
        // and ends as an unknown option.
        const bool flag = !inlineValue;
        std::size_t option = 0;
        while (option < kValueOptions.size() && kValueOptions[option] != arg) {
            ++option;
        }
        if (option < kValueOptions.size()) {
            if (inlineValue) {
                c.values[option] = std::string(*inlineValue);
            } else if (i + 1 < args.size()) {
                // Takes the next argument whatever it looks like, and the ++i keeps it from being
                // read again as an option. "--file -" depends on this; "--host --list" gives the
                // host "--list".
                c.values[option] = std::string(args[++i]);
            } else {
                return Error(std::string(arg) + " needs a value");
            }
        } else if (arg == "--" && flag) {
            optionsEnded = true;
        } else if ((arg == "--help" || arg == "-h") && flag) {
            c.help = true;
        } else if (arg == "--version" && flag) {
            c.version = true;
        } else if (arg == "--ticked" && flag) {
            c.ticked = true;
        } else if (arg == "--tick" && flag) {
            c.tick = true;
        } else if (arg == "--untick" && flag) {
            c.untick = true;
        } else if (arg == "--list" && flag) {
            c.list = true;
        } else if (arg == "--json" && flag) {
            c.result.json = true;
        } else if (arg == "--ethernet" && flag) {
            c.result.ethernet = true;
        } else if (arg == "--dry-run" && flag) {
            c.result.dryRun = true;
        } else {
            // Uses args[i], because `arg` may have lost its "=VALUE" by now and the message should
            // show what was typed.
            return Error("unknown option " + std::string(args[i]));
        }
    }
    return Validate(std::move(c));
}

// The texts that differ by system come from SystemCommandLineNames and are set in between the
// fixed ones. The column of the help lines is made with spaces inside the literals, so a changed
// line has to keep to it.
std::string WakeUsage(std::string_view storeInUse) {
    const CommandLineNames& names = SystemCommandLineNames();
    return "Usage: norvane-wake [OPTION...] NAME...\n"
           "       norvane-wake [OPTION...] --ticked\n"
           "       norvane-wake [OPTION...] --mac MAC [--to ADDRESS]\n"
           "       norvane-wake [OPTION...] --host HOST [--to ADDRESS]\n"
           "       norvane-wake [OPTION...] --file PATH\n"
           "       norvane-wake [--store PATH] --add NAME --mac MAC|--host HOST [--to BROADCAST]\n"
           "       norvane-wake [--store PATH] --remove NAME\n"
           "       norvane-wake [--store PATH] --tick NAME... | --untick NAME...\n"
           "       norvane-wake [--store PATH] --list [--json]\n"
           "       norvane-wake --help | --version\n"
           "\n"
           "Sends Wake-on-LAN magic packets (UDP, port 9 by default) to the targets that Norvane keeps.\n"
           "\n"
           "  NAME...            wake these targets of the store, in this order (letter case ignored)\n"
           "  --ticked           wake every target ticked in the store, in file order\n"
           "  --list             print the targets: name, MAC, broadcast address, ticked\n"
           "  --json             with --list: print them as JSON\n"
           "  --mac MAC          send one packet for MAC, without the store\n"
           "  --host HOST        send one packet for the MAC that the system's neighbour (ARP)\n"
           "                     table holds for HOST (a name or an IPv4 address); when it holds\n"
           "                     none, one datagram to HOST's port 9 asks the network, and the\n"
           "                     table is read again for up to 2 s\n"
           "  --to ADDRESS       with --mac or --host: the destination (IPv4, IPv6 or host name);\n"
           "                     default 255.255.255.255\n"
           "  --file PATH        wake every MAC that PATH lists (- for standard input), one a\n"
           "                     line, optionally followed by its destination; blank lines and\n"
           "                     lines starting with # are skipped\n"
           "  --store PATH       the store file; default: see \"Store\" below\n"
           "\n"
           "Editing the store, by the rules of Norvane's \"Add item\" and \"Delete item\":\n"
           "  --add NAME         store the target NAME, ticked, with --mac MAC (or the MAC that\n"
           "                     --host HOST finds, written 0A-1B-2C-3D-4E-5F) and the broadcast\n"
           "                     address --to BROADCAST (an IPv4 address, default\n"
           "                     255.255.255.255); a stored target of that name in any letter\n"
           "                     case is overwritten\n"
           "  --remove NAME      delete the stored target NAME\n"
           "  --tick NAME...     tick these stored targets\n"
           "  --untick NAME...   untick them\n"
           "\n"
           "Options for sending:\n"
           "  --repeat N         send every packet N times (1 to 100, default 1): every target\n"
           "                     once, then every target again, and so on\n"
           "  --interval MS      milliseconds between the rounds of --repeat (0 to 60000,\n"
           "                     default 100)\n"
           "  --port P           the UDP port (1 to 65535, default 9)\n"
           "  --password BYTES   append a SecureOn password to every packet: 6 bytes written\n"
           "                     as a MAC (01-23-45-67-89-AB) or 4 as an IPv4 address\n"
           "  --interface NAME   " +
           std::string(names.interfaceHelp) +
           "  --ethernet         send each packet as an Ethernet frame of EtherType 0x0842 to\n"
           "                     the broadcast MAC through --interface (which it needs), in\n"
           "                     place of UDP; not with --to, --port or --from.\n"
           "                     " +
           std::string(names.ethernetRight) +
           "  --from ADDRESS     send from this local IPv4 or IPv6 address; targets of the\n"
           "                     other address family fail\n"
           "  --wait HOST:PORT   after sending, try a TCP connection to HOST:PORT about once a\n"
           "                     second until one succeeds; with several targets it still\n"
           "                     waits for this one address. Write IPv6 as [ADDRESS]:PORT.\n"
           "                     --interface and --from do not apply to it.\n"
           "  --timeout SECONDS  with --wait: give up after this long (1 to 86400, default 120)\n"
           "  --dry-run          say what would be sent (and waited for), send nothing\n"
           "  --help             show this help\n"
           "  --version          show the version\n"
           "\n"
           "Exit status: 0 every packet was handed to the system (or, with --dry-run, would be)\n"
           "and --wait, if given, connected, or the edit was stored; 1 a target could not be\n"
           "woken (not in the store, unusable MAC, destination does not resolve, the system\n"
           "refused the send, a bad line of --file), or the edit was refused (a field, a name\n"
           "not in the store) and nothing was changed; 2 the command line is wrong, or the\n"
           "--interface or --from address does not exist, or --ethernet cannot send; 3 the\n"
           "store or the --file list cannot be read, or the store cannot be written (nothing\n"
           "was changed); 4 --wait got no connection within the timeout (this wins over 1).\n"
           "--wait is skipped when no packet was sent.\n"
           "\n"
           "Store: " +
           std::string(names.portableStore) +
           " beside this program, or, when this program's folder cannot be\n"
           "written (an installed copy), " +
           std::string(names.userDataStore) +
           "; Norvane beside it keeps its list in the same file.\n"
           "In use: " +
           std::string(storeInUse) + "\n";
}

} // namespace norvane::cli

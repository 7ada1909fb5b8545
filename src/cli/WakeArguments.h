#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace norvane::cli {

enum class WakeMode { Names, Ticked, List, Mac, Host, File, Add, Remove, Tick, Untick, Help, Version };

// The HOST:PORT of --wait; an IPv6 host is written in brackets.
struct WaitTarget {
    std::string host;
    std::uint16_t port = 0;
    std::string typed; // as given, for the reports
};

struct WakeArguments {
    WakeMode mode = WakeMode::Names;
    std::vector<std::string> names; // as typed (UTF-8)
    std::string mac;
    std::string to;                     // with --add: the broadcast, 255.255.255.255 when not given
    std::string host;                   // --host: the MAC comes from the neighbour table
    std::string item;                   // the name --add and --remove take
    std::string file;                   // --file: a path, "-" for standard input
    std::vector<std::uint8_t> password; // the SecureOn bytes after the packet: none, 4 or 6
    std::optional<std::string> store;
    bool json = false;
    bool dryRun = false;
    bool ethernet = false; // frames of EtherType 0x0842 through --interface in place of UDP
    int repeat = 1;
    int intervalMs = 100;
    std::uint16_t port = 9;
    std::string interfaceName;
    std::optional<std::string> from;
    std::optional<WaitTarget> wait;
    int timeoutSeconds = 120;
};

struct ParsedArguments {
    std::optional<WakeArguments> arguments;
    std::string error; // what is wrong with the command line, when there are no arguments
};

// The command line after the program name. "--" ends the options; "--opt=VALUE" and "--opt VALUE"
// are alike.
[[nodiscard]] ParsedArguments ParseWakeArguments(std::span<const std::string_view> args);

// `storeInUse` is the default store as this run would read it, already fit for the terminal.
[[nodiscard]] std::string WakeUsage(std::string_view storeInUse);

} // namespace norvane::cli

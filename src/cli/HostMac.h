#pragma once

#include <string>
#include <string_view>

namespace norvane::cli {

struct HostMac {
    std::string mac;   // "0A-1B-2C-3D-4E-5F"; empty when not found
    std::string error; // why not, naming the host (UTF-8)
};

// The MAC of HOST (a name or an IPv4 address, UTF-8) by the system's neighbour table. When the
// table has none and `ask` is set, one empty datagram to the address's discard port prompts the
// system to resolve it, and the table is read again for up to 2 s.
[[nodiscard]] HostMac FindHostMac(std::string_view host, bool ask);

} // namespace norvane::cli

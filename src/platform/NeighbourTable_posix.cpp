#include "platform/NeighbourTable.h"

#include <cstdio>
#include <cstring>

namespace norvane {
namespace {

constexpr unsigned kCompleteEntry = 0x2; // ATF_COM: the kernel knows the hardware address

} // namespace

// /proc/net/arp lists the kernel's IPv4 neighbours of the caller's own network namespace.
std::optional<std::array<std::uint8_t, 6>> NeighbourMac(const std::array<std::uint8_t, 4>& address) {
    std::FILE* table = std::fopen("/proc/net/arp", "re");
    if (table == nullptr) {
        return std::nullopt;
    }
    char wanted[16];
    std::snprintf(wanted, sizeof wanted, "%u.%u.%u.%u", address[0], address[1], address[2], address[3]);
    std::optional<std::array<std::uint8_t, 6>> found;
    char line[512];
    while (!found && std::fgets(line, sizeof line, table) != nullptr) {
        char ip[64];
        unsigned type = 0;
        unsigned flags = 0;
        unsigned m[6];
        if (std::sscanf(line, "%63s 0x%x 0x%x %x:%x:%x:%x:%x:%x", ip, &type, &flags, &m[0], &m[1], &m[2], &m[3], &m[4],
                        &m[5]) != 9 ||
            std::strcmp(ip, wanted) != 0 || (flags & kCompleteEntry) == 0) {
            continue;
        }
        std::array<std::uint8_t, 6> mac{};
        for (std::size_t i = 0; i < mac.size(); ++i) {
            mac[i] = static_cast<std::uint8_t>(m[i]);
        }
        found = mac;
    }
    std::fclose(table);
    return found;
}

} // namespace norvane

#include "platform/NeighbourTable.h"

#include <winsock2.h>
#include <ws2tcpip.h>

#include <iphlpapi.h>
#include <netioapi.h>

#include <algorithm>
#include <cstring>

namespace norvane {

std::optional<std::array<std::uint8_t, 6>> NeighbourMac(const std::array<std::uint8_t, 4>& address) {
    MIB_IPNET_TABLE2* table = nullptr;
    if (GetIpNetTable2(AF_INET, &table) != NO_ERROR || table == nullptr) {
        return std::nullopt;
    }
    std::optional<std::array<std::uint8_t, 6>> found;
    for (ULONG i = 0; i < table->NumEntries && !found; ++i) {
        const MIB_IPNET_ROW2& row = table->Table[i];
        // An entry still being resolved may show another state (Wine's do); its address is all zeros.
        const bool known = row.State != NlnsUnreachable && row.State != NlnsIncomplete &&
                           std::any_of(row.PhysicalAddress, row.PhysicalAddress + 6, [](UCHAR b) { return b != 0; });
        if (!known || row.PhysicalAddressLength != 6 ||
            std::memcmp(&row.Address.Ipv4.sin_addr, address.data(), address.size()) != 0) {
            continue;
        }
        std::array<std::uint8_t, 6> mac{};
        std::memcpy(mac.data(), row.PhysicalAddress, mac.size());
        found = mac;
    }
    FreeMibTable(table);
    return found;
}

} // namespace norvane

#pragma once

#include <optional>
#include <string_view>

namespace norvane {

// The interface indexes of a Windows network adapter, 0 for a protocol it does not run.
struct NetworkAdapter {
    unsigned long ipv4Index = 0;
    unsigned long ipv6Index = 0;
};

// The adapter of that name as Windows shows it ("Ethernet", "Wi-Fi"), letter case ignored, or
// of that adapter name (its GUID text); nothing when no adapter has it.
[[nodiscard]] std::optional<NetworkAdapter> FindNetworkAdapter(std::string_view utf8Name);

} // namespace norvane

#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace norvane {

// Four decimal octets 0-255 separated by three dots; blanks (code 32) around each number allowed.
[[nodiscard]] bool IsIPv4Text(std::string_view text);

// The four octets of a text that passes IsIPv4Text, read as decimal ("010" is 10); nothing otherwise.
[[nodiscard]] std::optional<std::array<std::uint8_t, 4>> IPv4TextOctets(std::string_view text);

// (NOT mask) OR address, octet by octet, for two texts that pass IsIPv4Text.
[[nodiscard]] std::string CalculateBroadcastIP(std::string_view ipText, std::string_view maskText);

} // namespace norvane

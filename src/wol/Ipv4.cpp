/*
 * Reads dotted IPv4 texts strictly and computes a broadcast address from an address and its mask.
 * The public functions share ParseIPv4, so they agree on which texts are valid.
 */
#include "wol/Ipv4.h"

#include "common/Error.h"

namespace norvane {
namespace {

using Octets = std::array<std::uint8_t, 4>;

// Only the blank (code 32) is stripped; tabs and other white space make the text invalid.
std::string_view StripBlanks(std::string_view text) {
    while (!text.empty() && text.front() == ' ') {
        text.remove_prefix(1);
    }
    while (!text.empty() && text.back() == ' ') {
        text.remove_suffix(1);
    }
    return text;
}

std::optional<std::uint8_t> ParseOctet(std::string_view number) {
    if (number.empty()) {
        return std::nullopt;
    }
    unsigned value = 0;
    for (const char c : number) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        value = value * 10 + static_cast<unsigned>(c - '0');
        // Tested after every digit, so the value stays below 2560 and a long row of digits cannot
        // overflow it. Leading zeros do no harm: "0010" is 10.
        if (value > 255) {
            return std::nullopt;
        }
    }
    return static_cast<std::uint8_t>(value);
}

// Three splits at the first dot, blanks stripped around each number and the rest; the rest
// after the third split is the fourth number.
std::optional<Octets> ParseIPv4(std::string_view text) {
    std::array<std::string_view, 4> numbers;
    std::string_view rest = text;
    for (std::size_t i = 0; i < 3; ++i) {
        const std::size_t dot = rest.find('.');
        numbers[i] = StripBlanks(rest.substr(0, dot));
        // A missing dot leaves the rest empty, so "1.2.3" fails at its fourth number. With
        // "1.2.3.4.5" the fourth number is "4.5", and its dot is refused.
        rest = dot == std::string_view::npos ? std::string_view{} : StripBlanks(rest.substr(dot + 1));
    }
    numbers[3] = rest;
    Octets octets{};
    for (std::size_t i = 0; i < 4; ++i) {
        const auto octet = ParseOctet(numbers[i]);
        if (!octet) {
            return std::nullopt;
        }
        octets[i] = *octet;
    }
    return octets;
}

} // namespace

bool IsIPv4Text(std::string_view text) {
    return ParseIPv4(text).has_value();
}

std::optional<std::array<std::uint8_t, 4>> IPv4TextOctets(std::string_view text) {
    return ParseIPv4(text);
}

std::string CalculateBroadcastIP(std::string_view ipText, std::string_view maskText) {
    const auto address = ParseIPv4(ipText);
    const auto mask = ParseIPv4(maskText);
    if (!address || !mask) {
        // When both texts are invalid, the message names the address.
        throw ConversionError("'" + std::string(address ? maskText : ipText) + "' is not a valid IPv4 address");
    }
    std::string result;
    for (std::size_t i = 0; i < 4; ++i) {
        if (i > 0) {
            result += '.';
        }
        // ~ works on int and sets the high bits too; the cast keeps the low byte. Mask 240 and
        // address 20 give 15 | 20 = 31.
        result += std::to_string(static_cast<std::uint8_t>(~(*mask)[i] | (*address)[i]));
    }
    return result;
}

} // namespace norvane

#include "common/Error.h"
#include "wol/Ipv4.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

void Require(bool condition) {
    if (!condition) {
        std::abort();
    }
}

} // namespace

// The input is an address text and a mask text, split at the first LF.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t split = input.find('\n');
    const std::string_view ip = input.substr(0, split);
    const std::string_view mask =
        split == std::string_view::npos ? std::string_view("255.255.255.0") : input.substr(split + 1);
    const bool accepted = norvane::IsIPv4Text(ip) && norvane::IsIPv4Text(mask);
    std::string broadcast;
    try {
        broadcast = norvane::CalculateBroadcastIP(ip, mask);
    } catch (const norvane::ConversionError&) {
        Require(!accepted);
        return 0;
    }
    Require(accepted);
    Require(norvane::IsIPv4Text(broadcast));
    Require(broadcast.size() <= 15);
    // With an all-ones mask the address comes back in its plain form, which computes alike.
    const std::string plain = norvane::CalculateBroadcastIP(ip, "255.255.255.255");
    Require(norvane::CalculateBroadcastIP(plain, mask) == broadcast);
    Require(norvane::CalculateBroadcastIP(broadcast, mask) == broadcast);
    return 0;
}

#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

namespace norvane {

struct AuthenticityResult {
    bool authentic = false;
    std::string reason; // why not, for the log; empty when authentic
};

// True only for a PE file whose Authenticode signature (SHA-256, -384 or -512) covers exactly this
// image and was made by a code-signing certificate that is the pinned certificate or chains up to
// it. The pin is the SHA-256 fingerprint of that certificate's DER form in hex (":" allowed),
// and the signature must carry the pinned certificate.
[[nodiscard]] AuthenticityResult VerifyUpdaterAuthenticity(const std::filesystem::path& exe,
                                                           std::string_view pinnedCertSha256Hex);
[[nodiscard]] AuthenticityResult VerifyUpdaterAuthenticity(std::span<const std::uint8_t> exe,
                                                           std::string_view pinnedCertSha256Hex);

} // namespace norvane

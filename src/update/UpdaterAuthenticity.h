#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

namespace norvane {

// No updater is larger; a bigger file is refused before it is read.
inline constexpr std::uintmax_t kLargestUpdaterBytes = 256u * 1024 * 1024;

// What a signature may carry beyond what its signer signed (certificates, timestamps, a nested
// signature); real ones, dual-signed and timestamped, stay far below.
inline constexpr std::size_t kLargestUnsignedSignatureBytes = 64 * 1024;

struct AuthenticityResult {
    bool authentic = false;
    std::string reason; // why not, for the log; empty when authentic
};

// Whom the updater's signature must come from.
struct UpdaterTrust {
    // SHA-256 in hex (":" allowed) of a certificate's DER bytes as carried or of its public key
    // (SPKI DER); a CA pinned by its key must carry it in a certificate that it signed itself.
    // When it names the signer's own certificate or key, that signer alone is accepted; when it
    // names a CA above the signer, the signer's subject must also be `signerSubject`.
    std::string pinSha256Hex;
    // The maker's subject as "/O=.../CN=..." in certificate order, UTF-8 ("\" escapes the next
    // character, "\xHH" is a byte); compared as X.509 names are, without regard to case or runs of
    // spaces. Consulted for CA pins only; empty accepts no CA pin.
    std::string signerSubject;
};

// The trust the maker's settings (`Maker()`) give.
[[nodiscard]] UpdaterTrust MakerUpdaterTrust();

// True only for a PE file whose Authenticode signature (SHA-256, -384 or -512, RSA) covers exactly
// this image, is the certificate table's one entry, carries at most 16 certificates and at most
// kLargestUnsignedSignatureBytes that its signer did not sign, and was made by a code-signing
// certificate that `trust` accepts, valid now, through certificates none of which is limited to
// uses other than code signing, by the chain rules of update/CertificateChain.h.
[[nodiscard]] AuthenticityResult VerifyUpdaterAuthenticity(std::span<const std::uint8_t> exe,
                                                           const UpdaterTrust& trust);
[[nodiscard]] AuthenticityResult VerifyUpdaterAuthenticity(const std::filesystem::path& exe, const UpdaterTrust& trust);
// A pin without a maker subject: accepts the pinned signer only, never a CA pin.
[[nodiscard]] AuthenticityResult VerifyUpdaterAuthenticity(const std::filesystem::path& exe,
                                                           std::string_view pinnedSha256Hex);

} // namespace norvane

#pragma once

#include "platform/CodeSignature.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace norvane {

// The rules that every system holds a certificate path to alike, on top of its own chain check:
// `chain` runs from the signer (first) to the pinned anchor (last), by index into `signature`.
// `anchorPinnedByKey` tells that the pin named the anchor's public key rather than its certificate.
// `carried` holds the certificates' bytes as the signature carries them, in its order.
using CarriedCertificates = std::vector<std::span<const std::uint8_t>>;
[[nodiscard]] std::optional<std::string> ChainRuleError(const SignedData& signature, const CarriedCertificates& carried,
                                                        const std::vector<std::size_t>& chain, bool anchorPinnedByKey);

} // namespace norvane

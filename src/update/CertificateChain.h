#pragma once

#include "platform/CodeSignature.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

namespace norvane {

// The certificates' bytes as the signature carries them, in its order.
using CarriedCertificates = std::vector<std::span<const std::uint8_t>>;

// The one chain walk of every system: the path from `signer` up to one of `anchors` through the
// carried certificates, each fit for its place, valid at `now` (seconds since 1970 UTC) and signed
// by the next; the indices, signer first, or why there is none. The system only verifies
// signatures. An anchor among `keyPinnedAnchors` was pinned by its key, not by its certificate.
[[nodiscard]] std::variant<std::vector<std::size_t>, std::string>
WalkChain(const SignedData& signature, const CarriedCertificates& carried, std::size_t signer,
          const std::vector<std::size_t>& anchors, const std::vector<std::size_t>& keyPinnedAnchors, std::int64_t now);

// Why the signer's certificate is not one for code signing, or nothing.
[[nodiscard]] std::optional<std::string> CodeSigningError(std::span<const std::uint8_t> signer);

} // namespace norvane

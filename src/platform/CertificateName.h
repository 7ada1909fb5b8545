#pragma once

#include "platform/CodeSignature.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace norvane {

// An X.509 name reduced to what its comparison sees, as libcrypto compares names: each attribute's
// type and value, the value in UTF-8 without leading, trailing or repeated spaces and with ASCII
// letters in lower case; the attributes of one RDN in a fixed order.
using CanonicalName = std::vector<std::vector<std::string>>;

// Of a DER Name; nothing when it is malformed or a value cannot be read in its string type.
[[nodiscard]] std::optional<CanonicalName> CanonicalNameOf(std::span<const std::uint8_t> der);
// Of a name as a person writes it, one attribute to an RDN; nothing when a type is unknown or a value
// is one that its type cannot take (a character, a length).
[[nodiscard]] std::optional<CanonicalName> CanonicalNameOf(const std::vector<NameAttribute>& name);

} // namespace norvane

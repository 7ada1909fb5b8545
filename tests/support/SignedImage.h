#pragma once

#include "support/DerTree.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace norvane::test {

// Little-endian 32-bit fields of a PE image.
[[nodiscard]] std::uint32_t Le32(const std::vector<std::uint8_t>& bytes, std::size_t at);
void PutLe32(std::vector<std::uint8_t>& bytes, std::size_t at, std::size_t value);

// A one-line text file of the authenticode fixtures (a pin, a subject), without its line end.
[[nodiscard]] std::string AuthenticodeLine(std::string_view name);

// A signed fixture of the authenticode folder with its one signature taken apart, to be put back
// changed.
struct SignedImage {
    using Bytes = std::vector<std::uint8_t>;

    Bytes file;
    std::size_t entry = 0; // the certificate table's directory entry
    std::size_t table = 0; // the certificate table
    DerTree info;          // the signature's ContentInfo

    explicit SignedImage(std::string_view fixture);

    std::vector<DerTree>& SignedData() { return info.items[1].items[0].items; }
    DerTree& Certificates() { return SignedData()[3]; }

    // The image with `der` as its certificate table's one entry, padded to eight bytes.
    [[nodiscard]] Bytes WithSignature(const Bytes& der) const;
    [[nodiscard]] Bytes Image() const { return WithSignature(info.Encoded()); }
};

// A copy of the first carried certificate that has a key usage, with that extension's value
// replaced by `keyUsage`.
[[nodiscard]] DerTree WithKeyUsage(SignedImage& image, const DerTree::Bytes& keyUsage);

} // namespace norvane::test

#include "support/SignedImage.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <span>

namespace norvane::test {

std::uint32_t Le32(const std::vector<std::uint8_t>& bytes, std::size_t at) {
    return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | static_cast<std::uint32_t>(bytes[at + 3]) << 24;
}

void PutLe32(std::vector<std::uint8_t>& bytes, std::size_t at, std::size_t value) {
    for (int i = 0; i < 4; ++i) {
        bytes[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
    }
}

std::string AuthenticodeLine(std::string_view name) {
    std::string text = ReadFileBytes(Fixture("authenticode/" + std::string(name)));
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) {
        text.pop_back();
    }
    return text;
}

SignedImage::SignedImage(std::string_view fixture) {
    const std::string text = ReadFileBytes(Fixture("authenticode/" + std::string(fixture)));
    file.assign(text.begin(), text.end());
    const std::size_t header = Le32(file, 0x3C) + 24;
    const bool pe32Plus = file[header] == 0x0B && file[header + 1] == 0x02;
    entry = header + (pe32Plus ? 112 : 96) + 4 * 8;
    table = Le32(file, entry);
    DerReader reader(std::span<const std::uint8_t>(file).subspan(table + 8));
    const auto element = reader.Next();
    EXPECT_TRUE(element.has_value()) << fixture << " should carry a DER signature";
    if (element) {
        info = DerTree::Of(*element);
    }
}

SignedImage::Bytes SignedImage::WithSignature(const Bytes& der) const {
    Bytes result(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(table));
    result.resize(table + 8);
    PutLe32(result, table, 8 + der.size());
    result[table + 5] = 0x02; // WIN_CERT_REVISION_2_0
    result[table + 6] = 0x02; // WIN_CERT_TYPE_PKCS_SIGNED_DATA
    result.insert(result.end(), der.begin(), der.end());
    result.resize(table + (8 + der.size() + 7) / 8 * 8);
    PutLe32(result, entry + 4, result.size() - table);
    return result;
}

DerTree WithKeyUsage(SignedImage& image, const DerTree::Bytes& keyUsage) {
    for (DerTree certificate : image.Certificates().items) {
        auto& tbs = certificate.items[0].items;
        if (tbs.size() < 8) {
            continue;
        }
        for (DerTree& extension : tbs[7].items[0].items) {
            if (extension.items[0].value == DerTree::Bytes{0x55, 0x1D, 0x0F}) {
                extension.items.back().value = keyUsage;
                return certificate;
            }
        }
    }
    ADD_FAILURE() << "the fixture should carry a certificate with a key usage";
    return {};
}

} // namespace norvane::test

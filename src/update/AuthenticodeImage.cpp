#include "update/AuthenticodeImage.h"

#include <optional>

namespace norvane {
namespace {

constexpr std::uint32_t kPeSignature = 0x00004550; // "PE\0\0"
constexpr std::uint32_t kPe32Magic = 0x10B;
constexpr std::uint32_t kPe32PlusMagic = 0x20B;
constexpr std::uint32_t kSecurityDirectory = 4;
constexpr std::uint32_t kWinCertRevision2 = 0x0200;
constexpr std::uint32_t kWinCertTypePkcsSignedData = 0x0002;
constexpr std::uint64_t kWinCertificateHeader = 8;
// Entries are aligned to 8 bytes; anything more after the signature is data nobody signed.
constexpr std::uint64_t kMostPadding = 7;

std::optional<std::uint32_t> ReadLe(std::span<const std::uint8_t> data, std::uint64_t offset, unsigned width) {
    if (offset > data.size() || width > data.size() - offset) {
        return std::nullopt;
    }
    std::uint32_t value = 0;
    for (unsigned i = 0; i < width; ++i) {
        value |= std::uint32_t{data[offset + i]} << (8 * i);
    }
    return value;
}

// Length of the DER SEQUENCE that `data` starts with, its header included; definite lengths only.
std::optional<std::uint64_t> DerSequenceLength(std::span<const std::uint8_t> data) {
    constexpr std::uint8_t kSequence = 0x30;
    if (data.size() < 2 || data[0] != kSequence) {
        return std::nullopt;
    }
    if (data[1] < 0x80) {
        return 2 + std::uint64_t{data[1]};
    }
    const unsigned lengthBytes = data[1] & 0x7Fu;
    if (lengthBytes == 0 || lengthBytes > 4 || data.size() < 2 + lengthBytes) {
        return std::nullopt;
    }
    std::uint64_t length = 0;
    for (unsigned i = 0; i < lengthBytes; ++i) {
        length = length << 8 | data[2 + i];
    }
    return 2 + lengthBytes + length;
}

bool AllZero(std::span<const std::uint8_t> data) {
    for (const std::uint8_t byte : data) {
        if (byte != 0) {
            return false;
        }
    }
    return true;
}

} // namespace

std::variant<AuthenticodeLayout, std::string> LocateAuthenticodeSignature(std::span<const std::uint8_t> file) {
    const auto u16 = [&](std::uint64_t at) { return ReadLe(file, at, 2); };
    const auto u32 = [&](std::uint64_t at) { return ReadLe(file, at, 4); };

    if (u16(0) != 0x5A4Du) {
        return std::string("not a PE file: no MZ header");
    }
    const auto peOffset = u32(0x3C);
    if (!peOffset || u32(*peOffset) != kPeSignature) {
        return std::string("not a PE file: no PE header");
    }
    const std::uint64_t coff = std::uint64_t{*peOffset} + 4;
    const auto optionalSize = u16(coff + 16);
    const std::uint64_t optional = coff + 20;
    const auto magic = u16(optional);
    if (!optionalSize || !magic || (*magic != kPe32Magic && *magic != kPe32PlusMagic)) {
        return std::string("not a PE file: unknown optional header");
    }
    const std::uint64_t directories = optional + (*magic == kPe32Magic ? 96 : 112);
    const auto directoryCount = u32(directories - 4);
    const std::uint64_t entry = directories + 8ull * kSecurityDirectory;
    if (!directoryCount || *directoryCount <= kSecurityDirectory || entry + 8 > optional + *optionalSize ||
        entry + 8 > file.size()) {
        return std::string("unsigned: the optional header has no certificate-table entry");
    }
    const std::uint64_t tableOffset = *u32(entry);
    const std::uint64_t tableSize = *u32(entry + 4);
    if (tableOffset == 0 || tableSize == 0) {
        return std::string("unsigned: the certificate table is empty");
    }
    if (tableOffset < entry + 8 || tableOffset > file.size() || tableSize > file.size() - tableOffset) {
        return std::string("the certificate table lies outside the file");
    }
    // Bytes after the table would be covered by no signature.
    if (tableOffset + tableSize != file.size()) {
        return std::string("data follows the certificate table");
    }
    const auto length = u32(tableOffset);
    const auto revision = u16(tableOffset + 4);
    const auto type = u16(tableOffset + 6);
    if (!length || !revision || !type || *length <= kWinCertificateHeader || *length > tableSize) {
        return std::string("malformed certificate table");
    }
    if (*revision != kWinCertRevision2 || *type != kWinCertTypePkcsSignedData) {
        return std::string("the certificate table holds no PKCS#7 signature");
    }
    const auto signature = file.subspan(static_cast<std::size_t>(tableOffset + kWinCertificateHeader),
                                        static_cast<std::size_t>(*length - kWinCertificateHeader));
    const auto signatureLength = DerSequenceLength(signature);
    if (!signatureLength || *signatureLength > signature.size()) {
        return std::string("malformed certificate table");
    }
    // One entry and its padding, the way Windows' strict check wants it: a second entry or bytes
    // after the signature, inside or outside its entry, would ride along unsigned.
    const std::uint64_t signatureEnd = tableOffset + kWinCertificateHeader + *signatureLength;
    const auto rest = file.subspan(static_cast<std::size_t>(signatureEnd),
                                   static_cast<std::size_t>(tableOffset + tableSize - signatureEnd));
    if (rest.size() > kMostPadding || !AllZero(rest)) {
        return std::string("the certificate table holds more than its one signature");
    }
    AuthenticodeLayout layout;
    layout.checksumOffset = static_cast<std::size_t>(optional + 64);
    layout.certificateEntryOffset = static_cast<std::size_t>(entry);
    layout.certificateTableOffset = static_cast<std::size_t>(tableOffset);
    layout.signedData = signature.first(static_cast<std::size_t>(*signatureLength));
    return layout;
}

} // namespace norvane

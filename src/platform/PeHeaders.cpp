/*
 * Finds a PE image's headers by following offsets read from the file itself: the field at 0x3C
 * leads to the signature, behind which lie the COFF header and then the optional header.
 * ReadPeHeaders stops at the first check that fails and otherwise fills a PeHeaders, whose
 * DataDirectoryEntry later works from the stored offsets alone, without the image.
 */
#include "platform/PeHeaders.h"

namespace norvane {
namespace {

constexpr std::uint32_t kMzSignature = 0x5A4D;     // "MZ"
constexpr std::uint32_t kPeSignature = 0x00004550; // "PE\0\0"
constexpr std::uint64_t kPeOffsetField = 0x3C;
constexpr std::uint32_t kPe32Magic = 0x10B;
constexpr std::uint32_t kPe32PlusMagic = 0x20B;
constexpr std::uint64_t kCoffHeaderSize = 20;
constexpr std::uint64_t kDataDirectorySize = 8;

} // namespace

std::optional<std::uint64_t> PeHeaders::DataDirectoryEntry(PeDirectory directory) const {
    const auto index = static_cast<std::uint32_t>(directory);
    // The security directory (4) of a PE32 file starts 96 + 8 * 4 = 128 bytes into the optional
    // header, so that header must be at least 136 bytes long and count at least 5 directories.
    const std::uint64_t entry = dataDirectories + kDataDirectorySize * index;
    if (index >= dataDirectoryCount || entry + kDataDirectorySize > optionalHeader + optionalHeaderSize) {
        return std::nullopt;
    }
    return entry;
}

std::variant<PeHeaders, PeFault> ReadPeHeaders(const ByteReader& image) {
    // A value that could not be read compares unequal to the signature, so a file too short for it
    // fails here as well.
    if (image.U16(0) != kMzSignature) {
        return PeFault::NoMzHeader;
    }
    const auto peOffset = image.U32(kPeOffsetField);
    if (!peOffset || image.U32(*peOffset) != kPeSignature) {
        return PeFault::NoPeHeader;
    }
    // Widened before adding: an offset near 0xFFFFFFFF would wrap round to the file's start in 32
    // bits.
    const std::uint64_t coff = std::uint64_t{*peOffset} + 4;
    const auto sectionCount = image.U16(coff + 2);
    const auto optionalSize = image.U16(coff + 16);
    const std::uint64_t optional = coff + kCoffHeaderSize;
    const auto magic = image.U16(optional);
    // The first two tests ask whether the fields could be read, not whether they are zero.
    if (!sectionCount || !optionalSize || !magic || (*magic != kPe32Magic && *magic != kPe32PlusMagic)) {
        return PeFault::UnknownOptionalHeader;
    }
    PeHeaders headers;
    headers.sectionCount = *sectionCount;
    headers.optionalHeader = optional;
    headers.optionalHeaderSize = *optionalSize;
    headers.pe32Plus = *magic == kPe32PlusMagic;
    // PE32+ widens several fields, which puts its directories 16 bytes later. With the signature
    // at 0x80 the optional header is at 0x98 and the directories at 0xF8 (PE32) or 0x108 (PE32+).
    headers.dataDirectories = optional + (headers.pe32Plus ? 112 : 96);
    // NumberOfRvaAndSizes, the field right before the directories.
    headers.dataDirectoryCount = image.U32(headers.dataDirectories - 4).value_or(0);
    return headers;
}

} // namespace norvane

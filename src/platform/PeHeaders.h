#pragma once

#include "platform/ByteReader.h"

#include <cstdint>
#include <optional>
#include <variant>

namespace norvane {

// The data directories that this program looks into.
enum class PeDirectory : std::uint32_t {
    Resource = 2,
    Security = 4, // the certificate table
};

// Where the headers of a Windows PE image put its parts; offsets count from the file's start.
struct PeHeaders {
    std::uint32_t sectionCount = 0;
    std::uint64_t optionalHeader = 0;
    std::uint32_t optionalHeaderSize = 0;
    bool pe32Plus = false;
    std::uint64_t dataDirectories = 0;
    std::uint32_t dataDirectoryCount = 0; // as the header states it; 0 when it lies outside the file

    // The section table follows the optional header, whatever size that declares.
    [[nodiscard]] std::uint64_t SectionTable() const { return optionalHeader + optionalHeaderSize; }
    // The 8-byte entry (address, size) of a data directory, when the header counts it and it lies
    // within the optional header.
    [[nodiscard]] std::optional<std::uint64_t> DataDirectoryEntry(PeDirectory directory) const;
};

// Why an image has no PE headers, from the first check that failed.
enum class PeFault {
    NoMzHeader,
    NoPeHeader,
    UnknownOptionalHeader,
};

// The DOS stub's pointer, the "PE\0\0" signature, the COFF header and the optional header's magic
// (PE32 or PE32+), every offset checked against the image.
[[nodiscard]] std::variant<PeHeaders, PeFault> ReadPeHeaders(const ByteReader& image);

} // namespace norvane

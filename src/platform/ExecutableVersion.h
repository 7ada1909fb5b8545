#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>

namespace norvane {

// The product version of an executable's fixed version information.
struct ProductVersion {
    std::uint32_t mostSignificant = 0;
    std::uint32_t leastSignificant = 0;
};

// The owner and type of the ELF note in which our build records its product version.
inline constexpr char kVersionNoteOwner[] = "Norvane";
inline constexpr std::uint32_t kVersionNoteType = 1;

// Reads a Windows PE version resource (VS_FIXEDFILEINFO) or our ELF version note.
// Every offset is checked against the data: hostile or truncated files give nothing.
[[nodiscard]] std::optional<ProductVersion> ReadProductVersion(std::span<const std::uint8_t> file);
[[nodiscard]] std::optional<ProductVersion> ReadProductVersion(const std::filesystem::path& path);

} // namespace norvane

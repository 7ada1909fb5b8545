#pragma once

#include <filesystem>
#include <optional>
#include <string>

// Paths stay native from the system call that produced them to the call that opens them; these
// turn one into Windows-1250 text only where a message or a file for another program holds it.
namespace norvane {

// For messages: characters that Windows-1250 cannot hold become '?'.
[[nodiscard]] std::string PathText(const std::filesystem::path& path);

// For files read back by other programs: nothing when any character has no Windows-1250 byte.
[[nodiscard]] std::optional<std::string> PathTextExact(const std::filesystem::path& path);

} // namespace norvane

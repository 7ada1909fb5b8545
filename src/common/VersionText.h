#pragma once

#include <filesystem>
#include <string>

namespace norvane {

// "1.00 (build 31)" (withBuild) or "1.00" from an executable's product version; empty when the
// file has no readable version.
[[nodiscard]] std::string FileVersionText(const std::filesystem::path& path, bool withBuild);

} // namespace norvane

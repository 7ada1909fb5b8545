#pragma once

#include <filesystem>

namespace norvane {

// Whether this process may create files in `folder` with its effective rights; a folder on a
// read-only mount, or one that does not exist, cannot take them.
[[nodiscard]] bool CanCreateFilesIn(const std::filesystem::path& folder);

// The user's home folder: $HOME, else the user database's entry of the effective user; empty when
// neither names an absolute folder.
[[nodiscard]] std::filesystem::path UserHomeFolder();

} // namespace norvane

#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace norvane {

// Whether this process may create files in `folder` with its effective rights; a folder on a
// read-only mount, or one that does not exist, cannot take them.
[[nodiscard]] bool CanCreateFilesIn(const std::filesystem::path& folder);

// The folder under which each user's programs keep their own data: $XDG_DATA_HOME (else
// ~/.local/share) on POSIX systems, %LOCALAPPDATA% (else the local application-data folder the
// shell names) on Windows; nothing when the system names none.
[[nodiscard]] std::optional<std::filesystem::path> UserDataRoot();

#if !defined(_WIN32)
// The XDG rule: $XDG_DATA_HOME, or <home>/.local/share when that is unset, empty or relative;
// nothing without an absolute home.
[[nodiscard]] std::optional<std::filesystem::path> XdgDataRoot(std::string_view xdgDataHome,
                                                               const std::filesystem::path& home);
#endif

} // namespace norvane

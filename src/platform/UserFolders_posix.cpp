#include "platform/UserFolders.h"

#include <fcntl.h>
#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

namespace norvane {
namespace {

// $HOME, else the user database's entry of the effective user; empty when neither names an
// absolute folder.
std::filesystem::path UserHomeFolder() {
    if (const char* home = std::getenv("HOME"); home != nullptr && home[0] == '/') {
        return home;
    }
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    if (::getpwuid_r(::geteuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || found == nullptr ||
        found->pw_dir == nullptr || found->pw_dir[0] != '/') {
        return {};
    }
    return found->pw_dir;
}

} // namespace

bool CanCreateFilesIn(const std::filesystem::path& folder) {
    // Asked of the system rather than tried, so that deciding writes nothing into the folder.
    return !folder.empty() && ::faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) == 0;
}

std::optional<std::filesystem::path> UserDataRoot() {
    const char* xdgDataHome = std::getenv("XDG_DATA_HOME");
    return XdgDataRoot(xdgDataHome != nullptr ? xdgDataHome : "", UserHomeFolder());
}

std::optional<std::filesystem::path> XdgDataRoot(std::string_view xdgDataHome, const std::filesystem::path& home) {
    // A relative value is no valid setting and is ignored.
    if (const std::filesystem::path configured(xdgDataHome); configured.is_absolute()) {
        return configured;
    }
    if (home.is_absolute()) {
        return home / ".local" / "share";
    }
    return std::nullopt;
}

} // namespace norvane

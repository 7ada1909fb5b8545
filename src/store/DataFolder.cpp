#include "store/DataFolder.h"

#include "platform/UserFolders.h"

#include <cstdlib>
#include <system_error>

namespace norvane {
namespace {

namespace fs = std::filesystem;

// New folders of the user's data tree are the user's alone, as the XDG rules ask.
void CreatePrivateFolders(const fs::path& folder) {
    std::error_code error;
    if (fs::is_directory(folder, error)) {
        return;
    }
    const fs::path parent = folder.parent_path();
    if (!parent.empty() && parent != folder) {
        CreatePrivateFolders(parent);
    }
    if (fs::create_directory(folder, error)) {
        fs::permissions(folder, fs::perms::owner_all, fs::perm_options::replace, error);
    }
}

} // namespace

DataHome ChooseDataHome(const fs::path& programFolder) {
    return ChooseDataHome(programFolder, NORVANE_INSTALLED_PROGRAM_DIR);
}

DataHome ChooseDataHome(const fs::path& programFolder, const fs::path& installedProgramFolder) {
    std::error_code error;
    const bool installed =
        !installedProgramFolder.empty() && fs::equivalent(programFolder, installedProgramFolder, error);
    if (!installed && CanCreateFilesIn(programFolder)) {
        return {programFolder, false};
    }
    const char* xdgDataHome = std::getenv("XDG_DATA_HOME");
    if (auto user = UserDataHome(xdgDataHome != nullptr ? xdgDataHome : "", UserHomeFolder())) {
        return {std::move(*user), true};
    }
    // Nowhere else to go: the portable layout, whose failures show at the first write.
    return {programFolder, false};
}

std::optional<fs::path> UserDataHome(std::string_view xdgDataHome, const fs::path& home) {
    // A relative value is no valid setting and is ignored.
    if (const fs::path configured(xdgDataHome); configured.is_absolute()) {
        return configured / "Norvane";
    }
    if (home.is_absolute()) {
        return home / ".local" / "share" / "Norvane";
    }
    return std::nullopt;
}

void CreateDataFolder(const DataHome& home) {
    if (home.perUser) {
        CreatePrivateFolders(home.DataFolder());
        return;
    }
    std::error_code ignored;
    fs::create_directory(home.DataFolder(), ignored);
}

} // namespace norvane

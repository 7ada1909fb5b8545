#include "store/DataFolder.h"

#include "platform/AtomicFile.h"
#include "platform/UserFolders.h"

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

// Tried as every write creates its file, since a share's own rules, an unreported read-only mount or
// a file named "Data" refuse only the real create. A "Data" made for a trial that fails goes again.
bool DataFilesCanBeCreatedIn(const fs::path& data) {
    std::error_code error;
    const bool created = fs::create_directory(data, error);
    if (error) {
        return false;
    }
    if (AtomicFile(data / "items.vns").IsOpen()) {
        return true;
    }
    if (created) {
        fs::remove(data, error);
    }
    return false;
}

} // namespace

DataHome ChooseDataHome(const fs::path& programFolder) {
    return ChooseDataHome(programFolder, NORVANE_INSTALLED_PROGRAM_DIR);
}

DataHome ChooseDataHome(const fs::path& programFolder, const fs::path& installedProgramFolder) {
    std::error_code error;
    const bool installed =
        !installedProgramFolder.empty() && fs::equivalent(programFolder, installedProgramFolder, error);
    if (!installed && CanCreateFilesIn(programFolder) && DataFilesCanBeCreatedIn(programFolder / "Data")) {
        return {programFolder, false};
    }
    if (auto user = UserDataRoot()) {
        return {*user / "Norvane", true};
    }
    // Nowhere else to go: the portable layout, whose failures show at the first write.
    return {programFolder, false};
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

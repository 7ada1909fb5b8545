#pragma once

#include <filesystem>

namespace norvane {

// Where "Data", with the target store and the settings file, lives. The portable layout keeps it
// beside the executable; a copy whose program folder its user cannot write (an installed one)
// keeps it in the user's own data folder. Norvane and norvane-wake decide alike and share one list.
struct DataHome {
    std::filesystem::path folder; // holds "Data": the program folder, or the user's data folder/Norvane
    bool perUser = false;

    [[nodiscard]] std::filesystem::path DataFolder() const { return folder / "Data"; }
};

// Decided once at start, from the program folder's rights, a trial of creating "Data" (which then
// stays) and a file in it, and the user's environment. The folder the build installs its programs
// into is never written, not even by root.
[[nodiscard]] DataHome ChooseDataHome(const std::filesystem::path& programFolder);
// The same, with the installed program folder given.
[[nodiscard]] DataHome ChooseDataHome(const std::filesystem::path& programFolder,
                                      const std::filesystem::path& installedProgramFolder);

// Creates "Data" when it is missing: one level in the portable layout; per user also the missing
// folders above it, each for the user alone. A failure shows at the first write of a data file.
void CreateDataFolder(const DataHome& home);

} // namespace norvane

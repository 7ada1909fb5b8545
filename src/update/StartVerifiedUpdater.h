#pragma once

#include <filesystem>
#include <string_view>

namespace norvane {

class UpdateUi;
struct HandOver;
struct UpdateServices;

// The updater program of a program folder: "Data/VelnorUPD.exe".
[[nodiscard]] std::filesystem::path UpdaterPath(const std::filesystem::path& programFolder);

// The last steps of an accepted update: checks the updater's authenticity, writes the hand-over files
// into `programFolder`, starts the updater through `ui` and asks the program to end. The file is held
// open from the check to the start, and the start goes ahead only while its path still names that
// very file, unchanged (see HeldFile). Otherwise nothing is started, no hand-over file and no updater
// that failed is left, and the user is told why under `caption`.
void StartVerifiedUpdater(const std::filesystem::path& programFolder, const HandOver& handOver,
                          const UpdateServices& services, std::string_view caption, UpdateUi& ui);

} // namespace norvane

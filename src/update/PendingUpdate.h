#pragma once

#include <filesystem>

namespace norvane {

enum class PendingUpdateOutcome { None, Succeeded, Failed };

// Compares the version recorded in "updating.temp" of the program folder with the running
// executable's; None when there is no such file. A first line that is no number counts as a failed
// update. Raises norvane::Error naming the file and the reason when something is there that cannot
// be read as the hand-over file (a pipe, a device, a folder, a file beyond its size).
[[nodiscard]] PendingUpdateOutcome ReadPendingUpdate(const std::filesystem::path& programFolder,
                                                     const std::filesystem::path& runningExe);

// Both ignore failures: a file left behind is read again at the next start.
void DeletePendingUpdateFile(const std::filesystem::path& programFolder);
void RemoveEmptyUpdaterFolder(const std::filesystem::path& programFolder);

} // namespace norvane

#pragma once

#include <filesystem>

namespace norvane {

enum class PendingUpdateOutcome { None, Succeeded, Failed };

// Compares the version recorded in "updating.temp" of the program folder with the running
// executable's; None when there is no such file. An unreadable file, or a first line that is no
// number, counts as a failed update.
[[nodiscard]] PendingUpdateOutcome ReadPendingUpdate(const std::filesystem::path& programFolder,
                                                     const std::filesystem::path& runningExe);

// Both ignore failures: a file left behind is read again at the next start.
void DeletePendingUpdateFile(const std::filesystem::path& programFolder);
void RemoveEmptyUpdaterFolder(const std::filesystem::path& programFolder);

} // namespace norvane

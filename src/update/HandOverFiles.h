#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace norvane {

// What the updater program and the next start need to finish an accepted update.
struct HandOver {
    std::string updateKey;
    std::string exeFileName;    // the running executable's name on disk
    std::string programExeName; // the program's standard executable name
    std::string newestFileKey;
    std::string newestVersionText;
};

// "inst.inst": the lower-case key, the two executable names, key + file key + ".inst"; CR LF after each.
[[nodiscard]] std::string InstInstText(const HandOver& handOver);
// "updating.temp": the newest version text and CR LF.
[[nodiscard]] std::string UpdatingTempText(const HandOver& handOver);

// Writes the whole file at once; throws norvane::Error naming the file and the system's reason.
void WriteFileText(const std::filesystem::path& file, std::string_view text);

// "inst.inst", then "updating.temp", into the program folder. On a failure neither is left behind
// and the error goes to the caller: a half hand-over must not reach the updater.
void WriteHandOverFiles(const std::filesystem::path& programFolder, const HandOver& handOver);

} // namespace norvane

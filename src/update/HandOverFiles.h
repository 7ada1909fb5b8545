#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace norvane {

// What the updater program and the next start need to finish an accepted update.
struct HandOver {
    std::string updateKey;
    std::string exeFileName;    // the running executable's name on disk, as Windows-1250 text
    std::string programExeName; // the program's standard executable name
    std::string newestFileKey;
    std::string newestVersionText;
};

// The running executable's file name as "inst.inst" holds it: Windows-1250 text on one line of its
// own; nothing for a name that the file cannot hold so.
[[nodiscard]] std::optional<std::string> HandOverExeFileName(const std::filesystem::path& exeName);

// "inst.inst": the lower-case key, the two executable names, key + file key + ".inst"; CR LF after each.
[[nodiscard]] std::string InstInstText(const HandOver& handOver);
// "updating.temp": the newest version text and CR LF.
[[nodiscard]] std::string UpdatingTempText(const HandOver& handOver);

// "inst.inst", then "updating.temp", into the program folder, each written whole under a fresh name
// and renamed into place, so that a link planted under either name is replaced, never written
// through. On a failure neither is left behind and the error (norvane::Error naming the file and
// the system's reason) goes to the caller: a half hand-over must not reach the updater.
void WriteHandOverFiles(const std::filesystem::path& programFolder, const HandOver& handOver);

// Takes back a hand-over that is not to happen after all.
void RemoveHandOverFiles(const std::filesystem::path& programFolder);

} // namespace norvane

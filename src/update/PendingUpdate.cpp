/*
 * Judges at start-up whether the last update took effect, by comparing the recorded version with
 * the running executable's, and clears away what the update left. CompletePendingUpdate calls
 * ReadPendingUpdate first and deletes the file only afterwards, because the file is the sole
 * record of the expected version.
 */
#include "update/PendingUpdate.h"

#include "common/DataFile.h"
#include "common/Error.h"
#include "common/TextRoutines.h"
#include "common/VersionText.h"

#include <optional>
#include <string>

namespace norvane {
namespace {

constexpr char kPendingUpdateFile[] = "updating.temp";
constexpr char kUpdaterFolder[] = "TempUpd";

} // namespace

PendingUpdateOutcome ReadPendingUpdate(const std::filesystem::path& programFolder,
                                       const std::filesystem::path& runningExe) {
    const std::optional<std::string> file =
        ReadDataFileIfPresent(programFolder / kPendingUpdateFile, DataFileKind::HandOver);
    if (!file) {
        return PendingUpdateOutcome::None;
    }
    const StringList lines = SplitLines(*file);
    // An empty file yields an empty expected version instead of reading a line that does not
    // exist.
    const std::string expected = lines.empty() ? std::string() : lines.front();
    try {
        const long double running = TextToNumber(FileVersionText(runningExe, true));
        // Both texts take the same conversion, so equal texts compare equal exactly; a
        // ConversionError from either side counts as a failed update.
        return running == TextToNumber(expected) ? PendingUpdateOutcome::Succeeded : PendingUpdateOutcome::Failed;
    } catch (const ConversionError&) {
        return PendingUpdateOutcome::Failed;
    }
}

void DeletePendingUpdateFile(const std::filesystem::path& programFolder) {
    const std::filesystem::path path = programFolder / kPendingUpdateFile;
    std::error_code ec;
    // symlink_status does not follow links, so a link is removed itself, even one to a folder. A
    // real folder is skipped, since remove() would delete it if it were empty.
    if (!std::filesystem::is_directory(std::filesystem::symlink_status(path, ec))) {
        std::filesystem::remove(path, ec);
    }
}

void RemoveEmptyUpdaterFolder(const std::filesystem::path& programFolder) {
    const std::filesystem::path path = programFolder / kUpdaterFolder;
    std::error_code ec;
    // remove() deletes a folder only when it is empty; a link of that name is not our folder.
    if (std::filesystem::is_directory(std::filesystem::symlink_status(path, ec))) {
        std::filesystem::remove(path, ec);
    }
}

} // namespace norvane

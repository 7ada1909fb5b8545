/*
 * Composes the two small text files that carry an accepted update over to the updater and to the
 * next start, and writes or removes them as a pair. HandOverExeFileName vets the executable's name
 * beforehand, since InstInstText puts its fields into lines unchecked.
 */
#include "update/HandOverFiles.h"

#include "common/DataFile.h"
#include "common/Error.h"
#include "common/PathText.h"

namespace norvane {
namespace {

std::string AsciiLower(std::string text) {
    for (char& c : text) {
        // Bytes outside A-Z stay as they are, whatever the locale.
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c + ('a' - 'A'));
        }
    }
    return text;
}

} // namespace

std::optional<std::string> HandOverExeFileName(const std::filesystem::path& exeName) {
    std::optional<std::string> text = PathTextExact(exeName);
    // A line break in the name would add lines of the name's choosing to the updater's file.
    if (text && text->find_first_of("\r\n") != std::string::npos) {
        return std::nullopt;
    }
    return text;
}

std::string InstInstText(const HandOver& handOver) {
    // Key "ABC" with file key "12" gives a first line "abc" and a last line "ABC12.inst"; the last
    // keeps the key's case.
    return AsciiLower(handOver.updateKey) + "\r\n" + handOver.exeFileName + "\r\n" + handOver.programExeName + "\r\n" +
           handOver.updateKey + handOver.newestFileKey + ".inst\r\n";
}

std::string UpdatingTempText(const HandOver& handOver) {
    return handOver.newestVersionText + "\r\n";
}

void WriteHandOverFiles(const std::filesystem::path& programFolder, const HandOver& handOver) {
    try {
        WriteDataFile(programFolder / "inst.inst", InstInstText(handOver), AtSymlink::ReplaceTheLink);
        WriteDataFile(programFolder / "updating.temp", UpdatingTempText(handOver), AtSymlink::ReplaceTheLink);
    } catch (const Error&) {
        // Either write may have failed, so both names are cleared before the error goes on to the
        // caller.
        RemoveHandOverFiles(programFolder);
        throw;
    }
}

void RemoveHandOverFiles(const std::filesystem::path& programFolder) {
    // A file that is already absent, or cannot be deleted, raises nothing here.
    std::error_code ignored;
    std::filesystem::remove(programFolder / "inst.inst", ignored);
    std::filesystem::remove(programFolder / "updating.temp", ignored);
}

} // namespace norvane

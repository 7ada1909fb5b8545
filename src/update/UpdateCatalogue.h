#pragma once

#include "common/TextRoutines.h"

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace norvane {

// Lines of a file fetched from the update server (CR LF, LF or CR); a missing file has none.
// Throws norvane::Error naming the file when it cannot be read as a server file.
[[nodiscard]] StringList ReadTextLines(const std::filesystem::path& file);

// A blank line holds no character at all; a line of spaces stays.
[[nodiscard]] StringList DropBlankLines(StringList lines);

// Positions 1 to 5 of a catalogue line.
[[nodiscard]] std::string CatalogueFileKey(std::string_view line);
// Positions 7 to the end of a catalogue line; empty when the line is shorter.
[[nodiscard]] std::string CatalogueVersionText(std::string_view line);

// A file key names a file in the program folder and on the server, so it must be a plain file name
// of its own: not empty, not "..", no "/", "\" or ":", no control character or undefined byte, none
// of <>"|?*, and, in any letter case, not the name of one of the program's own files ("index",
// "vnindex", "inst", "err", "updating") nor of a Windows device ("con", "nul", "com1" ...).
[[nodiscard]] bool IsSafeFileKey(std::string_view key);
// The local name of a version file: the key (Windows-1250) and ".inst" as a native file name.
[[nodiscard]] std::filesystem::path VersionFileName(std::string_view fileKey);

// TextToNumber of a version text; nothing when the text is not a number.
[[nodiscard]] std::optional<long double> VersionNumber(std::string_view versionText);

// Index of the first catalogue line that contains the running version text; -1 when none does.
[[nodiscard]] int LocateRunningVersion(const StringList& catalogue, std::string_view runningVersionText);

// Indexes of the lines after `runningIndex`, newest first, at most four.
[[nodiscard]] std::vector<std::size_t> VersionsInBetween(const StringList& catalogue, std::size_t runningIndex);

// A version information file: lines 1 to 5 by position, notes from line 6 with blank lines dropped.
struct VersionInfo {
    std::string heading;
    std::string releaseDate;
    std::string notificationLine;
    std::string installerAddress;
    StringList notes;
};

// Nothing when the file has fewer than five lines.
[[nodiscard]] std::optional<VersionInfo> ParseVersionInfo(const StringList& lines);

} // namespace norvane

/*
 * Cuts the text files of the update server into lines, file keys, version texts and version
 * details. A catalogue line is read by position: its key and version text come from
 * CatalogueFileKey and CatalogueVersionText. A key has to pass IsSafeFileKey before
 * VersionFileName makes a path of it, as VersionFileName tests nothing itself. The functions share
 * no state.
 */
#include "update/UpdateCatalogue.h"

#include "common/CodePage.h"
#include "common/DataFile.h"
#include "common/Error.h"

#include <algorithm>
#include <cctype>

namespace norvane {
namespace {

bool EqualsAsciiNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// The names of the program's own files beside the check's ("index.inst", "vnindex.inst",
// "inst.inst", "err.err", "updating.temp"), and the names Windows keeps for devices whatever follows
// them; letter case aside, as on the file systems that ignore it.
bool IsOwnOrDeviceName(std::string_view key) {
    for (const std::string_view name : {"index", "vnindex", "inst", "err", "updating", "con", "prn", "aux", "nul"}) {
        if (EqualsAsciiNoCase(key, name)) {
            return true;
        }
    }
    // The length test comes first, so key[3] exists when it is read. For "Com1" the digit passes
    // and "Com" matches "com" without regard to case.
    const bool numbered = key.size() == 4 && key[3] >= '0' && key[3] <= '9';
    return numbered && (EqualsAsciiNoCase(key.substr(0, 3), "com") || EqualsAsciiNoCase(key.substr(0, 3), "lpt"));
}

} // namespace

StringList ReadTextLines(const std::filesystem::path& file) {
    return SplitLines(ReadDataFile(file, DataFileKind::ServerFile));
}

StringList DropBlankLines(StringList lines) {
    std::erase_if(lines, [](const std::string& line) { return line.empty(); });
    return lines;
}

std::string CatalogueFileKey(std::string_view line) {
    // A line shorter than five characters gives what it has, and an empty line gives an empty key.
    return std::string(line.substr(0, 5));
}

std::string CatalogueVersionText(std::string_view line) {
    // The sixth character is a separator and is dropped unread: "ABCDE 1.20" gives the key "ABCDE"
    // and the text "1.20".
    return line.size() > 6 ? std::string(line.substr(6)) : std::string();
}

bool IsSafeFileKey(std::string_view key) {
    constexpr std::string_view notInAName = "/\\:<>\"|?*";
    if (key.empty() || key == ".." || IsOwnOrDeviceName(key)) {
        return false;
    }
    return std::none_of(key.begin(), key.end(), [&](char c) {
        // Undefined bytes of the code page read as 0, so they go with the control characters.
        const char32_t character = cp1250::ToUnicode(static_cast<unsigned char>(c));
        return character < 0x20 || character == 0x7F || notInAName.find(c) != std::string_view::npos;
    });
}

std::filesystem::path VersionFileName(std::string_view fileKey) {
    const std::string utf8 = cp1250::ToUtf8(std::string(fileKey) + ".inst");
    // Going through char8_t makes the path read the bytes as UTF-8; from plain char, Windows would
    // read them in its own narrow code page.
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

std::optional<long double> VersionNumber(std::string_view versionText) {
    try {
        return TextToNumber(versionText);
    } catch (const ConversionError&) {
        return std::nullopt;
    }
}

int LocateRunningVersion(const StringList& catalogue, std::string_view runningVersionText) {
    return FindInList(runningVersionText, catalogue, true);
}

std::vector<std::size_t> VersionsInBetween(const StringList& catalogue, std::size_t runningIndex) {
    std::vector<std::size_t> indexes;
    // `i` is one above the index it stands for, so the unsigned counter never passes below zero.
    // With six lines and the running version at index 0 this gives 5, 4, 3, 2 and leaves out 1.
    for (std::size_t i = catalogue.size(); i > runningIndex + 1 && indexes.size() < 4; --i) {
        indexes.push_back(i - 1);
    }
    return indexes;
}

std::optional<VersionInfo> ParseVersionInfo(const StringList& lines) {
    if (lines.size() < 5) {
        return std::nullopt;
    }
    VersionInfo info{lines[1], lines[2], lines[3], lines[4], {}};
    // Blank lines go from the notes only; dropping them earlier would shift the fields above,
    // which are found by position. With exactly five lines the range is empty and so are the
    // notes.
    info.notes = DropBlankLines(StringList(lines.begin() + 5, lines.end()));
    return info;
}

} // namespace norvane

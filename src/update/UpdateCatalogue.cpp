#include "update/UpdateCatalogue.h"

#include "common/Error.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

namespace norvane {

StringList ReadTextLines(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        throw Error("Cannot open file \"" + file.string() + "\". " + std::strerror(errno));
    }
    std::ostringstream content;
    content << in.rdbuf();
    return SplitLines(content.str());
}

StringList DropBlankLines(StringList lines) {
    std::erase_if(lines, [](const std::string& line) { return line.empty(); });
    return lines;
}

std::string CatalogueFileKey(std::string_view line) {
    return std::string(line.substr(0, 5));
}

std::string CatalogueVersionText(std::string_view line) {
    return line.size() > 6 ? std::string(line.substr(6)) : std::string();
}

bool IsSafeFileKey(std::string_view key) {
    return key.size() == 5 && std::all_of(key.begin(), key.end(), [](char c) {
               return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                      c == '_';
           });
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
    info.notes = DropBlankLines(StringList(lines.begin() + 5, lines.end()));
    return info;
}

} // namespace norvane

/*
 * Cuts a list into lines and each line into columns without copying, by shrinking views from the
 * front. What the visitor gets points into the caller's text and is valid only as long as that
 * text.
 */
#include "cli/MacList.h"

#include <algorithm>

namespace norvane::cli {
namespace {

constexpr std::string_view kBlanks = " \t\r";

// The next column of `rest`, which then holds what follows it.
std::string_view NextColumn(std::string_view& rest) {
    const auto start = rest.find_first_not_of(kBlanks);
    if (start == std::string_view::npos) {
        rest = {};
        return {};
    }
    rest.remove_prefix(start);
    // find_first_of gives npos for a column that runs to the end; min turns that into the
    // remaining length.
    const auto end = std::min(rest.find_first_of(kBlanks), rest.size());
    const std::string_view column = rest.substr(0, end);
    rest.remove_prefix(end);
    return column;
}

} // namespace

void ForEachMacListLine(std::string_view text, const std::function<void(const MacListLine&)>& visit) {
    std::size_t number = 0;
    while (!text.empty()) {
        const auto end = text.find('\n');
        std::string_view rest = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        // Counted before the skip below, so numbers match the lines of the file.
        ++number;
        MacListLine line{number, NextColumn(rest), {}, false};
        if (line.mac.empty() || line.mac.starts_with('#')) {
            continue;
        }
        line.destination = NextColumn(rest);
        line.extraColumns = !NextColumn(rest).empty();
        visit(line);
    }
}

} // namespace norvane::cli

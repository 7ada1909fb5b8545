/*
 * Lays out stored targets for printing, as padded columns or as JSON. Both go through the
 * functions of TerminalText, which turn the Windows-1250 fields into UTF-8 and replace or escape
 * control characters.
 */
#include "cli/ItemListing.h"

#include "cli/TerminalText.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace norvane::cli {

std::string ItemColumns(const std::vector<WakeItem>& items) {
    using Row = std::array<std::string_view, 4>;
    // The cells are views into items and into literals, so items must stay unchanged while rows is
    // in use.
    std::vector<Row> rows;
    rows.reserve(items.size() + 1);
    rows.push_back({"NAME", "MAC", "BROADCAST", "TICKED"});
    for (const WakeItem& item : items) {
        rows.push_back({item.name, item.mac, item.broadcast, item.checked ? "yes" : "no"});
    }
    // One Windows-1250 byte is one character, so the stored length is the width on screen.
    std::array<std::size_t, 4> widths{};
    for (const Row& row : rows) {
        for (std::size_t i = 0; i < row.size(); ++i) {
            widths[i] = std::max(widths[i], row[i].size());
        }
    }
    std::string text;
    text.reserve(rows.size() * (widths[0] + widths[1] + widths[2] + widths[3] + 8));
    for (const Row& row : rows) {
        for (std::size_t i = 0; i < row.size(); ++i) {
            AppendTerminalText(text, row[i]);
            if (i + 1 < row.size()) {
                // With a widest name of 6, "nas" is followed by 6 - 3 + 2 = 5 blanks. The last
                // column gets none, so lines have no padding at the end.
                text.append(widths[i] - row[i].size() + 2, ' ');
            }
        }
        text += '\n';
    }
    return text;
}

std::string ItemJson(const std::vector<WakeItem>& items) {
    std::string json = "[";
    for (std::size_t i = 0; i < items.size(); ++i) {
        const WakeItem& item = items[i];
        json += i == 0 ? "\n" : ",\n";
        json += "  {\"name\": " + JsonString(item.name) + ", \"mac\": " + JsonString(item.mac) +
                ", \"broadcast\": " + JsonString(item.broadcast) +
                ", \"ticked\": " + (item.checked ? "true" : "false") + "}";
    }
    // An empty list comes out as "[]" on one line.
    json += items.empty() ? "]\n" : "\n]\n";
    return json;
}

} // namespace norvane::cli

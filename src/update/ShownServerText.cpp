/*
 * Limits the length of server texts and note lists before they are shown, marking each cut with an
 * ellipsis.
 */
#include "update/ShownServerText.h"

#include <algorithm>

namespace norvane {

std::string ShownServerText(std::string_view text) {
    if (text.size() <= kLongestShownServerText) {
        return std::string(text);
    }
    // One place is kept for the mark: 250 characters become the first 199 plus "…", 200 in all.
    std::string shown(text.substr(0, kLongestShownServerText - 1));
    shown += kEllipsis;
    return shown;
}

StringList ShownNotes(const StringList& notes) {
    StringList shown;
    // Room for the extra "…" line that follows a cut list.
    shown.reserve(std::min(notes.size(), kMostShownNotes + 1));
    for (std::size_t i = 0; i < notes.size() && i < kMostShownNotes; ++i) {
        shown.push_back(ShownServerText(notes[i]));
    }
    if (notes.size() > kMostShownNotes) {
        shown.emplace_back(1, kEllipsis);
    }
    return shown;
}

} // namespace norvane

#pragma once

#include "common/TextRoutines.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace norvane {

// How much of the update server's texts the program shows: each text (a line, a version, an
// address) up to kLongestShownServerText characters, and up to kMostShownNotes change notes per
// version. An offer of four versions so shows at most 4 × (2 + 30) × 200 + 2 × 200 = 26,000
// characters from the server, whatever the server sends.
inline constexpr std::size_t kLongestShownServerText = 200;
inline constexpr std::size_t kMostShownNotes = 30;

// Windows-1250 "…": it marks where a server text or a list of notes was cut.
inline constexpr char kEllipsis = '\x85';

// `text` (Windows-1250) cut to kLongestShownServerText characters, the last of them "…".
[[nodiscard]] std::string ShownServerText(std::string_view text);

// The first kMostShownNotes notes, each cut as above, and a line "…" when more were left out.
[[nodiscard]] StringList ShownNotes(const StringList& notes);

} // namespace norvane

#pragma once

#include <string>
#include <string_view>

namespace norvane::cli {

// UTF-8 for the terminal from a stored Windows-1250 text; control characters become "?" so that a
// stored name cannot move the cursor, clear the screen or retitle the terminal.
[[nodiscard]] std::string TerminalText(std::string_view cp1250Text);

// The same for a text that is already UTF-8 (the command line's own arguments).
[[nodiscard]] std::string TerminalTextUtf8(std::string_view utf8Text);

// A JSON string literal, quotes included, from a Windows-1250 text.
[[nodiscard]] std::string JsonString(std::string_view cp1250Text);

} // namespace norvane::cli

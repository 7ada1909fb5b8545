/*
 * Makes text fit to print: Windows-1250 or UTF-8 text for the terminal, where control characters
 * are replaced, and Windows-1250 text as JSON literals, where they are escaped.
 */
#include "cli/TerminalText.h"

#include "common/CodePage.h"

#include <cstdio>

namespace norvane::cli {
namespace {

// Takes an unsigned char because a plain char may be negative from 0x80 up and would then count as
// below 0x20. The bytes of multi-byte UTF-8 characters are all 0x80 or above, so they pass.
bool IsControl(unsigned char c) {
    return c < 0x20 || c == 0x7F;
}

} // namespace

std::string TerminalTextUtf8(std::string_view utf8Text) {
    std::string text(utf8Text);
    for (char& c : text) {
        if (IsControl(static_cast<unsigned char>(c))) {
            c = '?';
        }
    }
    return text;
}

void AppendTerminalText(std::string& out, std::string_view cp1250Text) {
    // Runs between control characters go over whole; each control character becomes "?".
    while (!cp1250Text.empty()) {
        std::size_t run = 0;
        while (run < cp1250Text.size() && !IsControl(static_cast<unsigned char>(cp1250Text[run]))) {
            ++run;
        }
        cp1250::AppendUtf8(out, cp1250Text.substr(0, run));
        if (run == cp1250Text.size()) {
            return;
        }
        out += '?';
        // Drops the run and its control character: a tab between "a" and "b" gives "a?b".
        cp1250Text.remove_prefix(run + 1);
    }
}

std::string TerminalText(std::string_view cp1250Text) {
    std::string out;
    out.reserve(cp1250Text.size());
    AppendTerminalText(out, cp1250Text);
    return out;
}

std::string JsonString(std::string_view cp1250Text) {
    const std::string utf8 = cp1250::ToUtf8(cp1250Text);
    std::string json = "\"";
    for (const char c : utf8) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            json += '\\';
            json += c;
        } else if (byte < 0x20 || byte == 0x7F) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", byte);
            json += escaped;
        } else {
            json += c;
        }
    }
    json += '"';
    return json;
}

} // namespace norvane::cli

#include "cli/TerminalText.h"

#include "common/CodePage.h"

#include <cstdio>

namespace norvane::cli {
namespace {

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

std::string TerminalText(std::string_view cp1250Text) {
    return TerminalTextUtf8(cp1250::ToUtf8(cp1250Text));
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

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

void AppendTerminalText(std::string& out, std::string_view cp1250Text) {
    std::size_t plain = 0; // printable ASCII passes through unchanged, in one piece
    while (plain < cp1250Text.size()) {
        const auto byte = static_cast<unsigned char>(cp1250Text[plain]);
        if (byte >= 0x80 || IsControl(byte)) {
            break;
        }
        ++plain;
    }
    out.append(cp1250Text.substr(0, plain));
    for (const char c : cp1250Text.substr(plain)) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80) {
            out += IsControl(byte) ? '?' : c;
            continue;
        }
        // Every character of the code page lies below U+10000: two or three UTF-8 bytes.
        const char32_t cp = cp1250::ToUnicode(byte) != 0 ? cp1250::ToUnicode(byte) : char32_t{0xFFFD};
        if (cp < 0x800) {
            out += static_cast<char>(0xC0 | (cp >> 6));
        } else {
            out += static_cast<char>(0xE0 | (cp >> 12));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        }
        out += static_cast<char>(0x80 | (cp & 0x3F));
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

#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace norvane {

using StringList = std::vector<std::string>;

// Index of the first entry that contains `search` (containing) or equals it with ASCII letters
// folded (exact); -1 when none does.
[[nodiscard]] int FindInList(std::string_view search, const StringList& list, bool containing);

// Digits, "," and "-" kept, "." turned into ",", everything else dropped.
[[nodiscard]] std::string KeepNumberChars(std::string_view text);

// The number in a text whose cleaned form is [-]digits[,digits]; throws ConversionError otherwise.
[[nodiscard]] long double TextToNumber(std::string_view text);

// "###,###,##0.00", half away from zero, with the caller's grouping and decimal texts.
[[nodiscard]] std::string FormatNumber(long double value, std::string_view groupSeparator,
                                       std::string_view decimalSeparator);

[[nodiscard]] std::string ReplaceChar(std::string_view text, char from, char to);

// The value of an ASCII hexadecimal digit, -1 for any other byte, whatever the code page.
[[nodiscard]] constexpr int HexDigitValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    return -1;
}

// Lines of a text split at CR LF, lone LF and lone CR; a final line break adds no empty line.
[[nodiscard]] StringList SplitLines(std::string_view text);

} // namespace norvane

/*
 * Converts texts between the program's code page and the UTF-16 of Win32, evens out line breaks
 * and reads a control's text.
 */
#include "win32/WideText.h"

#include "common/CodePage.h"

namespace norvane {

std::wstring WideFromCp1250(std::string_view text) {
    const std::u16string utf16 = cp1250::ToUtf16(text);
    return {utf16.begin(), utf16.end()};
}

std::string Cp1250FromWide(std::wstring_view text) {
    std::string bytes;
    bytes.reserve(text.size());
    for (const wchar_t c : text) {
        unsigned char byte = 0;
        // Each UTF-16 unit is converted alone, so a surrogate pair gives two '?'.
        bytes += cp1250::FromUnicode(static_cast<char32_t>(c), byte) ? static_cast<char>(byte) : '?';
    }
    return bytes;
}

std::wstring WithWindowsLineBreaks(std::wstring_view text) {
    std::wstring out;
    out.reserve(text.size() + 16);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const wchar_t c = text[i];
        // An existing pair is copied whole and skipped; otherwise "a\r\nb" would get two breaks.
        if (c == L'\r' && i + 1 < text.size() && text[i + 1] == L'\n') {
            out += L"\r\n";
            ++i;
        } else if (c == L'\r' || c == L'\n') {
            out += L"\r\n";
        } else {
            out += c;
        }
    }
    return out;
}

std::wstring WindowText(HWND hwnd) {
    const int length = GetWindowTextLengthW(hwnd);
    // One more place for the terminating null. The final size comes from the count really copied,
    // as the announced length may be larger.
    std::wstring text(static_cast<std::size_t>(length > 0 ? length : 0) + 1, L'\0');
    const int got = GetWindowTextW(hwnd, text.data(), static_cast<int>(text.size()));
    text.resize(static_cast<std::size_t>(got > 0 ? got : 0));
    return text;
}

} // namespace norvane

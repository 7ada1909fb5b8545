#pragma once

#include <string>
#include <string_view>

// Windows-1250 is the code page of every text the program stores or shows; the core keeps
// those bytes unchanged and converts only at its edges.
namespace norvane::cp1250 {

// The Unicode code point of a Windows-1250 byte; 0 for the five bytes the code page leaves undefined.
[[nodiscard]] char32_t ToUnicode(unsigned char byte);

// The Windows-1250 byte of a code point, or nothing when the code page cannot hold it.
[[nodiscard]] bool FromUnicode(char32_t codePoint, unsigned char& byte);

// Upper case of one byte: ASCII letters and the accented letters of the code page.
[[nodiscard]] unsigned char ToUpper(unsigned char byte);
[[nodiscard]] std::string ToUpper(std::string_view text);

// Equal without regard to letter case, as names and keys are compared.
[[nodiscard]] bool EqualsNoCase(std::string_view a, std::string_view b);

// UTF-8 from Windows-1250 bytes; undefined bytes become U+FFFD.
[[nodiscard]] std::string ToUtf8(std::string_view text);

// Windows-1250 from UTF-8; characters the code page cannot hold (and malformed UTF-8) become '?'.
[[nodiscard]] std::string FromUtf8(std::string_view utf8);

// True when every character of the UTF-8 text has a Windows-1250 byte.
[[nodiscard]] bool CanEncodeUtf8(std::string_view utf8);

} // namespace norvane::cp1250

#pragma once

#include <string>
#include <string_view>

namespace norvane {

// UTF-16 for the system's wide calls and back. Unpaired surrogates and invalid UTF-8 become U+FFFD
// instead of failing, so that a message can always show what a name held.
[[nodiscard]] std::wstring WideFromUtf8(std::string_view utf8);
[[nodiscard]] std::string Utf8FromWide(std::wstring_view wide);

} // namespace norvane

#pragma once

#include <windows.h>

#include <string>
#include <string_view>

// The Win32 controls keep UTF-16; the program's texts are Windows-1250. These convert at the edge
// with the program's own code-page table, so that a control shows exactly what the core holds.
namespace norvane {

// One character per byte; a byte the code page leaves undefined becomes U+FFFD.
[[nodiscard]] std::wstring WideFromCp1250(std::string_view text);
// Characters the code page cannot hold become '?'.
[[nodiscard]] std::string Cp1250FromWide(std::wstring_view text);

// A message's line breaks as the system's boxes and labels draw them: a lone "\r" (and a lone
// "\n") becomes "\r\n".
[[nodiscard]] std::wstring WithWindowsLineBreaks(std::wstring_view text);

// The text of a window or control.
[[nodiscard]] std::wstring WindowText(HWND window);

} // namespace norvane

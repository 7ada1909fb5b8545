/*
 * Has FormatMessageW look up a Windows error code, then trims the message and converts it to
 * UTF-8.
 */
#include "platform/SystemError.h"

#include "platform/WindowsText.h"

#include <windows.h>

namespace norvane {

std::string SystemErrorText(int error) {
    wchar_t* text = nullptr;
    const DWORD length =
        FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                       nullptr, static_cast<DWORD>(error), 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    if (length == 0 || text == nullptr) {
        // Codes without a system message still give a text; the unsigned cast prints high codes
        // without a minus sign.
        return "error " + std::to_string(static_cast<unsigned long>(error));
    }
    // "Access is denied.\r\n" becomes "Access is denied".
    std::wstring_view message(text, length);
    while (!message.empty() &&
           (message.back() == L'\n' || message.back() == L'\r' || message.back() == L' ' || message.back() == L'.')) {
        message.remove_suffix(1);
    }
    // The view points into the buffer that LocalFree releases, so the conversion comes first.
    std::string utf8 = Utf8FromWide(message);
    LocalFree(text);
    return utf8;
}

int LastSystemError() {
    return static_cast<int>(GetLastError());
}

} // namespace norvane

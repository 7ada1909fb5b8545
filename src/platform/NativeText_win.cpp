/*
 * Converts between the program's UTF-8 and the UTF-16 of Windows for paths and arguments, and
 * writes output straight to the system handle, as wide text for a console and as bytes otherwise.
 */
#include "platform/NativeText.h"

#include "platform/WindowsText.h"

#include <windows.h>

#include <io.h>
#include <shellapi.h>

#include <algorithm>

namespace norvane {

std::string PathUtf8(const std::filesystem::path& path) {
    return Utf8FromWide(path.native());
}

std::filesystem::path PathFromUtf8(std::string_view utf8) {
    return std::filesystem::path(WideFromUtf8(utf8));
}

std::vector<std::string> CommandLineArguments(int, char**) {
    int count = 0;
    wchar_t** arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    std::vector<std::string> utf8;
    // The first entry is the program's name. A failed split gives null and so an empty list;
    // LocalFree accepts null.
    for (int i = 1; arguments != nullptr && i < count; ++i) {
        utf8.push_back(Utf8FromWide(arguments[i]));
    }
    LocalFree(arguments);
    return utf8;
}

void WriteUtf8(std::FILE* stream, std::string_view utf8) {
    // The writes below bypass the stream's buffer, so text still held there would otherwise come
    // out after this one.
    std::fflush(stream);
    const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream)));
    if (handle == INVALID_HANDLE_VALUE || handle == nullptr) {
        return;
    }
    DWORD mode = 0;
    // Succeeds only for a console, which is how redirected output is told apart.
    if (GetConsoleMode(handle, &mode)) {
        const std::wstring wide = WideFromUtf8(utf8);
        for (std::size_t done = 0; done < wide.size();) {
            DWORD written = 0;
            const auto ask = static_cast<DWORD>(std::min<std::size_t>(wide.size() - done, 16 * 1024));
            // A call may write less than asked, so the loop goes on from `done`; stopping at zero
            // keeps it from running for ever.
            if (!WriteConsoleW(handle, wide.data() + done, ask, &written, nullptr) || written == 0) {
                return;
            }
            done += written;
        }
        return;
    }
    // The bytes as they are, past the C runtime's text mode: redirected output reads as on Linux.
    for (std::size_t done = 0; done < utf8.size();) {
        DWORD written = 0;
        const auto ask = static_cast<DWORD>(std::min<std::size_t>(utf8.size() - done, 1u << 20));
        if (!WriteFile(handle, utf8.data() + done, ask, &written, nullptr) || written == 0) {
            return;
        }
        done += written;
    }
}

} // namespace norvane

#include "platform/RunningExecutable.h"

#include <windows.h>

#include <string>

namespace norvane {

std::filesystem::path RunningExecutablePath() {
    // The path may be longer than MAX_PATH; a full buffer means it was cut.
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0) {
            return {};
        }
        if (length < path.size()) {
            path.resize(length);
            break;
        }
        if (path.size() >= 32768) {
            return {};
        }
        path.resize(path.size() * 2);
    }
    std::filesystem::path executable(path);
    return executable.is_absolute() ? executable : std::filesystem::path();
}

} // namespace norvane

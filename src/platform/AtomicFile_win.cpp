#include "platform/AtomicFileCalls.h"

#include <algorithm>

namespace norvane::atomic_file_calls {
namespace {

constexpr int kRenameAttempts = 100;
constexpr DWORD kRenamePause = 10; // ms: a second in all

} // namespace

file_calls::OwnedFile CreateNew(const std::filesystem::path& file, bool& taken) {
    // CREATE_NEW neither reuses nor follows anything already there.
    WindowsHandle handle(
        CreateFileW(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
    taken = !handle.IsOpen() && GetLastError() == ERROR_FILE_EXISTS;
    return handle;
}

void RemoveTemporary(file_calls::OwnedFile& file, const std::filesystem::path& temporary) {
    const DWORD error = GetLastError();
    if (file.IsOpen()) {
        (void)file.Close();
    }
    DeleteFileW(temporary.c_str());
    SetLastError(error);
}

std::optional<std::size_t> WriteSome(NativeFile file, const char* bytes, std::size_t count) {
    DWORD written = 0;
    const DWORD ask = static_cast<DWORD>(std::min<std::size_t>(count, 1u << 30));
    if (!WriteFile(file, bytes, ask, &written, nullptr)) {
        return std::nullopt;
    }
    return written;
}

bool FlushToDisk(NativeFile file) {
    return FlushFileBuffers(file) != FALSE;
}

// Windows replaces no name that another program holds open, even one that allows deleting it:
// readers hold the data files only for a moment, so the rename is tried again for a while.
bool MoveOver(const std::filesystem::path& from, const std::filesystem::path& to) {
    for (int attempt = 1;; ++attempt) {
        if (MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
            return true;
        }
        const DWORD error = GetLastError();
        if ((error != ERROR_ACCESS_DENIED && error != ERROR_SHARING_VIOLATION) || attempt == kRenameAttempts) {
            return false;
        }
        Sleep(kRenamePause);
    }
}

int LastError() {
    const DWORD error = GetLastError();
    return static_cast<int>(error != 0 ? error : ERROR_WRITE_FAULT);
}

// A read-only file (or a folder) stays refused; the new file takes its folder's inherited rights.
Replaced InspectTarget(const std::filesystem::path& target, AtSymlink) {
    const DWORD attributes = GetFileAttributesW(target.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_REPARSE_POINT) &&
        (attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY))) {
        return {ERROR_ACCESS_DENIED, std::nullopt};
    }
    return {};
}

bool KeepMode(AtomicFile&, unsigned) {
    return true;
}

} // namespace norvane::atomic_file_calls

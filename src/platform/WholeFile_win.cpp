#include "platform/WholeFileCalls.h"

#include <algorithm>

namespace norvane::file_calls {
namespace {

// A name Windows cannot accept, or a path through something that is no folder, counts as missing,
// since no file can be there.
bool IsMissing(DWORD error) {
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND || error == ERROR_INVALID_NAME ||
           error == ERROR_DIRECTORY;
}

} // namespace

OwnedFile OpenForReading(const std::filesystem::path& file, Readable readable, WholeFile& fault, std::uint64_t& size) {
    const auto refuse = [&fault](ReadFault why, DWORD error, bool folder = false) {
        fault = WholeFile{{}, why, static_cast<int>(error), folder};
        return WindowsHandle();
    };
    // Others may go on writing, renaming or deleting it meanwhile, as POSIX systems let them; a
    // folder opens too, so that it is refused as one.
    WindowsHandle handle(CreateFileW(file.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                     nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_SEQUENTIAL_SCAN,
                                     nullptr));
    if (!handle.IsOpen()) {
        const DWORD error = GetLastError();
        return refuse(IsMissing(error) ? ReadFault::Missing : ReadFault::Failed, error);
    }
    const DWORD type = GetFileType(handle.Get());
    BY_HANDLE_FILE_INFORMATION info{};
    const bool isDisk = type == FILE_TYPE_DISK && GetFileInformationByHandle(handle.Get(), &info);
    const bool isRegular = isDisk && !(info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY);
    const bool isFolder = isDisk && (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY);
    if (readable == Readable::RegularFile && !isRegular) {
        return refuse(ReadFault::NotRegular, isFolder ? ERROR_ACCESS_DENIED : 0, isFolder);
    }
    if (isDisk && !isRegular) {
        return refuse(ReadFault::Failed, ERROR_ACCESS_DENIED);
    }
    size = isRegular ? (std::uint64_t{info.nFileSizeHigh} << 32 | info.nFileSizeLow) : 0;
    return handle;
}

std::optional<std::size_t> ReadSome(NativeFile file, char* buffer, std::size_t count) {
    DWORD got = 0;
    if (!ReadFile(file, buffer, static_cast<DWORD>(std::min<std::size_t>(count, 1u << 20)), &got, nullptr)) {
        // The writer of a pipe has gone: its end, as a read of 0 bytes is on POSIX systems.
        if (GetLastError() == ERROR_BROKEN_PIPE) {
            return 0;
        }
        return std::nullopt;
    }
    return got;
}

} // namespace norvane::file_calls

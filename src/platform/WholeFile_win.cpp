#include "platform/WholeFile.h"

#include "platform/WindowsHandle.h"

#include <algorithm>
#include <limits>

namespace norvane {

bool ReadHandleToEnd(HANDLE file, std::uint64_t largest, std::string& bytes, bool& tooLarge) {
    char buffer[65536];
    for (;;) {
        DWORD count = 0;
        if (!ReadFile(file, buffer, sizeof buffer, &count, nullptr)) {
            // The writer of a pipe has gone: its end, as a read of 0 bytes is on POSIX systems.
            return GetLastError() == ERROR_BROKEN_PIPE;
        }
        if (count == 0) {
            return true;
        }
        if (bytes.size() > largest || count > largest - bytes.size()) {
            tooLarge = true;
            return false;
        }
        bytes.append(buffer, count);
    }
}

namespace {

bool IsMissing(DWORD error) {
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND || error == ERROR_INVALID_NAME ||
           error == ERROR_DIRECTORY;
}

// Opens `file` for reading with the checks every read makes first; on a refusal `fault` says why.
WindowsHandle OpenForReading(const std::filesystem::path& file, Readable readable, WholeFile& fault,
                             std::uint64_t& size) {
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

} // namespace

WholeFile ReadWholeFile(const std::filesystem::path& file, Readable readable,
                        std::optional<std::uint64_t> largestBytes) {
    WholeFile read;
    std::uint64_t size = 0;
    const WindowsHandle handle = OpenForReading(file, readable, read, size);
    if (!handle.IsOpen()) {
        return read;
    }
    const std::uint64_t largest = largestBytes.value_or(std::numeric_limits<std::uint64_t>::max());
    if (size > largest) {
        return WholeFile{{}, ReadFault::TooLarge, 0};
    }
    read.bytes.reserve(static_cast<std::size_t>(size));
    bool tooLarge = false;
    if (!ReadHandleToEnd(handle.Get(), largest, read.bytes, tooLarge)) {
        return WholeFile{
            {}, tooLarge ? ReadFault::TooLarge : ReadFault::Failed, tooLarge ? 0 : static_cast<int>(GetLastError())};
    }
    return read;
}

WholeFile ReadFileHead(const std::filesystem::path& file, Readable readable, std::size_t count) {
    WholeFile read;
    std::uint64_t size = 0;
    const WindowsHandle handle = OpenForReading(file, readable, read, size);
    if (!handle.IsOpen()) {
        return read;
    }
    read.bytes.resize(count);
    std::size_t filled = 0;
    while (filled < count) {
        DWORD got = 0;
        const DWORD ask = static_cast<DWORD>(std::min<std::size_t>(count - filled, 1u << 20));
        if (!ReadFile(handle.Get(), read.bytes.data() + filled, ask, &got, nullptr)) {
            if (GetLastError() == ERROR_BROKEN_PIPE) {
                break;
            }
            return WholeFile{{}, ReadFault::Failed, static_cast<int>(GetLastError())};
        }
        if (got == 0) {
            break;
        }
        filled += got;
    }
    read.bytes.resize(filled);
    return read;
}

} // namespace norvane

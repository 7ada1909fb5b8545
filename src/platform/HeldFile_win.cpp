#include "platform/HeldFileCalls.h"

namespace norvane {
namespace {

namespace fs = std::filesystem;

std::optional<HeldFile::Identity> IdentityOfHandle(HANDLE file) {
    BY_HANDLE_FILE_INFORMATION info{};
    if (!GetFileInformationByHandle(file, &info)) {
        return std::nullopt;
    }
    return HeldFile::Identity{info.dwVolumeSerialNumber, std::uint64_t{info.nFileIndexHigh} << 32 | info.nFileIndexLow,
                              info.dwFileAttributes, std::uint64_t{info.nFileSizeHigh} << 32 | info.nFileSizeLow,
                              std::uint64_t{info.ftLastWriteTime.dwHighDateTime} << 32 |
                                  info.ftLastWriteTime.dwLowDateTime};
}

bool IsRegular(const HeldFile::Identity& identity) {
    return !(identity.attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DEVICE));
}

} // namespace

bool HeldFile::Identity::operator==(const Identity& other) const {
    return volume == other.volume && fileIndex == other.fileIndex && attributes == other.attributes &&
           size == other.size && modified == other.modified;
}

namespace held_file_calls {

std::optional<fs::path> UntrustedFolder(const fs::path&) {
    return std::nullopt;
}

Opened OpenToHold(const fs::path& file) {
    using Refusal = HeldFile::Refusal;
    // Read only, and nobody may write, rename or delete it while it is held; a link is opened as
    // itself, so that it is refused rather than followed.
    WindowsHandle handle(CreateFileW(file.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                     FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!handle.IsOpen()) {
        const DWORD failure = GetLastError();
        const bool missing = failure == ERROR_FILE_NOT_FOUND || failure == ERROR_PATH_NOT_FOUND;
        return {WindowsHandle(), missing ? Refusal::Missing : Refusal::Unreadable, {}};
    }
    const auto identity = IdentityOfHandle(handle.Get());
    if (!identity) {
        return {WindowsHandle(), Refusal::Unreadable, {}};
    }
    if (GetFileType(handle.Get()) != FILE_TYPE_DISK || !IsRegular(*identity)) {
        return {WindowsHandle(), Refusal::NotARegularFile, {}};
    }
    return {std::move(handle), std::nullopt, *identity};
}

std::optional<HeldFile::Identity> IdentityOf(NativeFile file) {
    return IdentityOfHandle(file);
}

std::optional<HeldFile::Identity> IdentityAt(const fs::path& path) {
    // Attributes only: an open that reads no data does not collide with the held handle's sharing.
    const WindowsHandle named(
        CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                    OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    return named.IsOpen() ? IdentityOfHandle(named.Get()) : std::nullopt;
}

bool Rewind(NativeFile file) {
    LARGE_INTEGER start{};
    return SetFilePointerEx(file, start, nullptr, FILE_BEGIN) != FALSE;
}

void Close(NativeFile file) {
    CloseHandle(file);
}

} // namespace held_file_calls
} // namespace norvane

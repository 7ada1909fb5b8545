/*
 * Opens a file with a handle that shares reading only, reads it whole and keeps handle, bytes and
 * identity together. Open takes the identity before and after the read and refuses the file if the
 * two differ or the byte count does not match. IsUnchanged compares the held handle and a fresh
 * open of the path with the stored identity, then reads the bytes again through the held handle.
 */
#include "platform/HeldFile.h"

#include "platform/WindowsHandle.h"

#include <system_error>
#include <utility>

namespace norvane {
namespace {

namespace fs = std::filesystem;

bool operator==(const HeldFile::Identity& a, const HeldFile::Identity& b) {
    return a.volume == b.volume && a.fileIndex == b.fileIndex && a.attributes == b.attributes && a.size == b.size &&
           a.modified == b.modified;
}

// Windows reports the 64-bit values as two 32-bit halves, joined here: high 1 and low 5 give
// 0x100000005. Nothing is returned when the query fails, which callers treat as unreadable or
// changed.
std::optional<HeldFile::Identity> IdentityOf(HANDLE file) {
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

HeldFile::Result HeldFile::Open(const fs::path& path, std::uint64_t maxBytes) {
    std::error_code error;
    const fs::path absolute = fs::absolute(path, error);
    // The folders as they are on disk, so that the path handed on is the one that was opened.
    const fs::path folder = error ? fs::path() : fs::canonical(absolute.parent_path(), error);
    // Covers both calls: canonical is skipped once absolute has failed, as it would overwrite the
    // error.
    if (error) {
        return {std::nullopt, Refusal::Missing, path};
    }
    const fs::path file = folder / path.filename();
    // Read only, and nobody may write, rename or delete it while it is held; a link is opened as
    // itself, so that it is refused rather than followed.
    WindowsHandle handle(CreateFileW(file.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                     FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!handle.IsOpen()) {
        // Fetched before any other system call can replace the thread's last error.
        const DWORD failure = GetLastError();
        const bool missing = failure == ERROR_FILE_NOT_FOUND || failure == ERROR_PATH_NOT_FOUND;
        return {std::nullopt, missing ? Refusal::Missing : Refusal::Unreadable, file};
    }
    const auto before = IdentityOf(handle.Get());
    if (!before) {
        return {std::nullopt, Refusal::Unreadable, file};
    }
    // Backup semantics let the open succeed on a folder, so folders arrive here and are refused as
    // not regular, like links opened as themselves.
    if (GetFileType(handle.Get()) != FILE_TYPE_DISK || !IsRegular(*before)) {
        return {std::nullopt, Refusal::NotARegularFile, file};
    }
    if (before->size > maxBytes) {
        return {std::nullopt, Refusal::TooLarge, file};
    }
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(before->size));
    bool tooLarge = false;
    if (!ReadHandleToEnd(handle.Get(), maxBytes, bytes, tooLarge)) {
        return {std::nullopt, tooLarge ? Refusal::TooLarge : Refusal::Unreadable, file};
    }
    const auto after = IdentityOf(handle.Get());
    if (!after || !(*after == *before) || bytes.size() != after->size) {
        return {std::nullopt, Refusal::Unreadable, file};
    }
    // Release hands the handle to the HeldFile, which keeps the sharing limits in force until it
    // is destroyed. The refusal has no meaning when a file is present.
    return {HeldFile(handle.Release(), file, std::move(bytes), *after), Refusal::Missing, file};
}

HeldFile::HeldFile(Native fd, fs::path path, std::string bytes, Identity identity)
    : m_fd(fd), m_path(std::move(path)), m_bytes(std::move(bytes)), m_identity(identity) {}

HeldFile::~HeldFile() {
    if (m_fd != kNone) {
        CloseHandle(m_fd);
    }
}

// The source is left with kNone, so the handle is closed once, by the new owner.
HeldFile::HeldFile(HeldFile&& other) noexcept
    : m_fd(std::exchange(other.m_fd, kNone)), m_path(std::move(other.m_path)), m_bytes(std::move(other.m_bytes)),
      m_identity(other.m_identity) {}

bool HeldFile::IsUnchanged() const {
    // Attributes only: an open that reads no data does not collide with the held handle's sharing.
    const WindowsHandle named(
        CreateFileW(m_path.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    const auto held = IdentityOf(m_fd);
    const auto now = named.IsOpen() ? IdentityOf(named.Get()) : std::nullopt;
    // The first comparison shows that the held file is as it was, the second that the path still
    // leads to it. A path that no longer opens counts as changed.
    if (!held || !now || !(*held == m_identity) || !(*now == m_identity)) {
        return false;
    }
    std::string bytes;
    bytes.reserve(m_bytes.size());
    bool tooLarge = false;
    LARGE_INTEGER start{};
    // Open left the position at the end, hence the rewind before reading. This moves the held
    // handle's position although the method is const.
    return SetFilePointerEx(m_fd, start, nullptr, FILE_BEGIN) &&
           ReadHandleToEnd(m_fd, m_bytes.size(), bytes, tooLarge) && bytes == m_bytes;
}

} // namespace norvane

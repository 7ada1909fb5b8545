/*
 * Opens a file through one descriptor, reads it whole and keeps descriptor, bytes and identity
 * together. Open checks the folders first, then the opened file's type, permissions and size, then
 * reads, and compares a second fstat with the first to notice a change during the read.
 * IsUnchanged later compares both the descriptor and the path with the stored identity, then reads
 * the bytes again.
 */
#include "platform/HeldFile.h"

#include "platform/FileDescriptor.h"
#include "platform/WholeFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <utility>

namespace norvane {
namespace {

namespace fs = std::filesystem;

// An owner can give itself write access with chmod at any time, so ownership counts however strict
// the mode bits are.
bool OwnedByUsOrRoot(const struct stat& info) {
    return info.st_uid == 0 || info.st_uid == ::geteuid();
}

bool WritableByOthers(const struct stat& info) {
    // Group write counts too: the group may hold other users. An ACL that grants more shows in these bits.
    return (info.st_mode & (S_IWGRP | S_IWOTH)) != 0;
}

bool IsTrustedFolder(const struct stat& info) {
    // In a sticky folder nobody else can rename or remove what we own, which is all that matters below it.
    return S_ISDIR(info.st_mode) && OwnedByUsOrRoot(info) && (!WritableByOthers(info) || (info.st_mode & S_ISVTX) != 0);
}

// Mode 0644 passes and 0664 does not. The sticky exception for folders has no counterpart here,
// since it does not restrict writing to a file's contents.
bool IsTrustedFile(const struct stat& info) {
    return OwnedByUsOrRoot(info) && !WritableByOthers(info);
}

// The first folder from `folder` up to the root that someone else could change, if any.
std::optional<fs::path> UntrustedFolder(const fs::path& folder) {
    // For /a/b this tests /a/b, /a and /, and stops only after the root itself has passed. A
    // folder that cannot be examined counts as untrusted.
    for (fs::path at = folder;; at = at.parent_path()) {
        struct stat info {};
        if (::lstat(at.c_str(), &info) != 0 || !IsTrustedFolder(info)) {
            return at;
        }
        if (at == at.root_path() || at.parent_path() == at) {
            return std::nullopt;
        }
    }
}

HeldFile::Identity IdentityOf(const struct stat& info) {
    return {static_cast<std::uint64_t>(info.st_dev),
            static_cast<std::uint64_t>(info.st_ino),
            static_cast<std::uint32_t>(info.st_mode),
            static_cast<std::int64_t>(info.st_size),
            info.st_mtim,
            info.st_ctim};
}

bool operator==(const std::timespec& a, const std::timespec& b) {
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

bool operator==(const HeldFile::Identity& a, const HeldFile::Identity& b) {
    return a.device == b.device && a.inode == b.inode && a.mode == b.mode && a.size == b.size &&
           a.modified == b.modified && a.changed == b.changed;
}

} // namespace

HeldFile::Result HeldFile::Open(const fs::path& path, std::uint64_t maxBytes) {
    std::error_code error;
    const fs::path absolute = fs::absolute(path, error);
    // The folders as they are on disk, so that the ones checked are the ones the path goes through.
    const fs::path folder = error ? fs::path() : fs::canonical(absolute.parent_path(), error);
    // Covers both calls: canonical is skipped once absolute has failed, as it would overwrite the
    // error.
    if (error) {
        return {std::nullopt, Refusal::Missing, path};
    }
    // Only the folders were resolved. The last component stays as given, so that O_NOFOLLOW still
    // meets a link there.
    const fs::path file = folder / path.filename();
    if (const auto untrusted = UntrustedFolder(folder)) {
        return {std::nullopt, Refusal::WritableByOthers, *untrusted};
    }
    // No link is followed, and a pipe does not block the open.
    FileDescriptor fd(::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (fd.Get() < 0) {
        return {std::nullopt,
                errno == ENOENT  ? Refusal::Missing
                : errno == ELOOP ? Refusal::NotARegularFile
                                 : Refusal::Unreadable,
                file};
    }
    struct stat before {};
    // Asks the descriptor rather than the path, so the checks below concern the file that will be
    // read.
    if (::fstat(fd.Get(), &before) != 0) {
        return {std::nullopt, Refusal::Unreadable, file};
    }
    if (!S_ISREG(before.st_mode)) {
        return {std::nullopt, Refusal::NotARegularFile, file};
    }
    if (!IsTrustedFile(before)) {
        return {std::nullopt, Refusal::WritableByOthers, file};
    }
    // The sign is tested before the cast, which would turn a negative size into a huge one.
    if (before.st_size < 0 || static_cast<std::uint64_t>(before.st_size) > maxBytes) {
        return {std::nullopt, Refusal::TooLarge, file};
    }
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(before.st_size));
    bool tooLarge = false;
    if (!ReadToEnd(fd.Get(), maxBytes, bytes, tooLarge)) {
        return {std::nullopt, tooLarge ? Refusal::TooLarge : Refusal::Unreadable, file};
    }
    struct stat after {};
    if (::fstat(fd.Get(), &after) != 0 || !(IdentityOf(after) == IdentityOf(before)) ||
        bytes.size() != static_cast<std::uint64_t>(after.st_size)) {
        return {std::nullopt, Refusal::Unreadable, file};
    }
    // Release passes the descriptor on, so fd's destructor no longer closes it. The refusal has no
    // meaning when a file is present.
    return {HeldFile(fd.Release(), file, std::move(bytes), IdentityOf(after)), Refusal::Missing, file};
}

HeldFile::HeldFile(Native fd, fs::path path, std::string bytes, Identity identity)
    : m_fd(fd), m_path(std::move(path)), m_bytes(std::move(bytes)), m_identity(identity) {}

HeldFile::~HeldFile() {
    if (m_fd >= 0) {
        ::close(m_fd);
    }
}

// The source is left with -1, so its destructor closes nothing.
HeldFile::HeldFile(HeldFile&& other) noexcept
    : m_fd(std::exchange(other.m_fd, -1)), m_path(std::move(other.m_path)), m_bytes(std::move(other.m_bytes)),
      m_identity(other.m_identity) {}

bool HeldFile::IsUnchanged() const {
    struct stat held {};
    struct stat named {};
    if (::fstat(m_fd, &held) != 0 || ::lstat(m_path.c_str(), &named) != 0 || !(IdentityOf(held) == m_identity) ||
        !(IdentityOf(named) == m_identity)) {
        return false;
    }
    std::string now;
    now.reserve(m_bytes.size());
    bool tooLarge = false;
    // Open left the position at the end, hence the rewind. This moves the held descriptor's
    // position although the method is const.
    return ::lseek(m_fd, 0, SEEK_SET) == 0 && ReadToEnd(m_fd, m_bytes.size(), now, tooLarge) && now == m_bytes;
}

} // namespace norvane

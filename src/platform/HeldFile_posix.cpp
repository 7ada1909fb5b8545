#include "platform/HeldFileCalls.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace norvane {
namespace {

namespace fs = std::filesystem;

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

bool IsTrustedFile(const struct stat& info) {
    return OwnedByUsOrRoot(info) && !WritableByOthers(info);
}

HeldFile::Identity IdentityOfStat(const struct stat& info) {
    return {static_cast<std::uint64_t>(info.st_dev),
            static_cast<std::uint64_t>(info.st_ino),
            static_cast<std::uint32_t>(info.st_mode),
            static_cast<std::uint64_t>(info.st_size),
            info.st_mtim,
            info.st_ctim};
}

bool SameTime(const std::timespec& a, const std::timespec& b) {
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

} // namespace

bool HeldFile::Identity::operator==(const Identity& other) const {
    return device == other.device && inode == other.inode && mode == other.mode && size == other.size &&
           SameTime(modified, other.modified) && SameTime(changed, other.changed);
}

namespace held_file_calls {

std::optional<fs::path> UntrustedFolder(const fs::path& folder) {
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

Opened OpenToHold(const fs::path& file) {
    using Refusal = HeldFile::Refusal;
    // No link is followed, and a pipe does not block the open.
    FileDescriptor fd(::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (fd.Get() < 0) {
        return {FileDescriptor(),
                errno == ENOENT  ? Refusal::Missing
                : errno == ELOOP ? Refusal::NotARegularFile
                                 : Refusal::Unreadable,
                {}};
    }
    struct stat info {};
    if (::fstat(fd.Get(), &info) != 0) {
        return {FileDescriptor(), Refusal::Unreadable, {}};
    }
    if (!S_ISREG(info.st_mode)) {
        return {FileDescriptor(), Refusal::NotARegularFile, {}};
    }
    if (!IsTrustedFile(info)) {
        return {FileDescriptor(), Refusal::WritableByOthers, {}};
    }
    if (info.st_size < 0) {
        return {FileDescriptor(), Refusal::TooLarge, {}};
    }
    return {std::move(fd), std::nullopt, IdentityOfStat(info)};
}

std::optional<HeldFile::Identity> IdentityOf(NativeFile file) {
    struct stat info {};
    if (::fstat(file, &info) != 0) {
        return std::nullopt;
    }
    return IdentityOfStat(info);
}

std::optional<HeldFile::Identity> IdentityAt(const fs::path& path) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) {
        return std::nullopt;
    }
    return IdentityOfStat(info);
}

bool Rewind(NativeFile file) {
    return ::lseek(file, 0, SEEK_SET) == 0;
}

void Close(NativeFile file) {
    ::close(file);
}

} // namespace held_file_calls
} // namespace norvane

#include "platform/AtomicFileCalls.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace norvane {

bool AtomicFile::SetMode(unsigned mode) {
    return ::fchmod(m_fd.Get(), static_cast<mode_t>(mode)) == 0;
}

namespace atomic_file_calls {

file_calls::OwnedFile CreateNew(const std::filesystem::path& file, bool& taken) {
    // O_EXCL neither reuses nor follows anything already there.
    FileDescriptor fd(::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
    taken = !fd.IsOpen() && errno == EEXIST;
    return fd;
}

void RemoveTemporary(file_calls::OwnedFile&, const std::filesystem::path& temporary) {
    const int error = errno;
    ::unlink(temporary.c_str());
    errno = error;
}

std::optional<std::size_t> WriteSome(NativeFile file, const char* bytes, std::size_t count) {
    for (;;) {
        const ssize_t written = ::write(file, bytes, count);
        if (written >= 0) {
            return static_cast<std::size_t>(written);
        }
        if (errno != EINTR) {
            return std::nullopt;
        }
    }
}

bool FlushToDisk(NativeFile file) {
    return ::fsync(file) == 0;
}

bool MoveOver(const std::filesystem::path& from, const std::filesystem::path& to) {
    return ::rename(from.c_str(), to.c_str()) == 0;
}

int LastError() {
    return errno != 0 ? errno : EIO;
}

Replaced InspectTarget(const std::filesystem::path& target, AtSymlink atSymlink) {
    struct stat old {};
    const bool oldExists =
        (atSymlink == AtSymlink::ReplaceTheLink ? ::lstat(target.c_str(), &old) : ::stat(target.c_str(), &old)) == 0;
    if (oldExists && !S_ISLNK(old.st_mode) && ::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0) {
        return {LastError(), std::nullopt};
    }
    if (oldExists && S_ISREG(old.st_mode)) {
        return {0, static_cast<unsigned>(old.st_mode & 07777)};
    }
    return {};
}

bool KeepMode(AtomicFile& file, unsigned mode) {
    return file.SetMode(mode);
}

} // namespace atomic_file_calls
} // namespace norvane

#include "platform/WholeFileCalls.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace norvane::file_calls {

OwnedFile OpenForReading(const std::filesystem::path& file, Readable readable, WholeFile& fault, std::uint64_t& size) {
    const auto refuse = [&fault](ReadFault why, int error, bool folder = false) {
        fault = WholeFile{{}, why, error, folder};
        return FileDescriptor();
    };
    // Without O_NONBLOCK the open of a pipe waits for a writer before anything can be checked.
    FileDescriptor fd(
        ::open(file.c_str(), O_RDONLY | O_CLOEXEC | (readable == Readable::RegularFile ? O_NONBLOCK : 0)));
    if (!fd.IsOpen()) {
        return refuse(errno == ENOENT || errno == ENOTDIR ? ReadFault::Missing : ReadFault::Failed, errno);
    }
    struct stat info {};
    if (::fstat(fd.Get(), &info) != 0) {
        return refuse(ReadFault::Failed, errno);
    }
    if (readable == Readable::RegularFile && !S_ISREG(info.st_mode)) {
        const bool folder = S_ISDIR(info.st_mode);
        return refuse(ReadFault::NotRegular, folder ? EISDIR : 0, folder);
    }
    size = S_ISREG(info.st_mode) && info.st_size > 0 ? static_cast<std::uint64_t>(info.st_size) : 0;
    return fd;
}

std::optional<std::size_t> ReadSome(NativeFile file, char* buffer, std::size_t count) {
    for (;;) {
        const ssize_t got = ::read(file, buffer, count);
        if (got >= 0) {
            return static_cast<std::size_t>(got);
        }
        if (errno != EINTR) {
            return std::nullopt;
        }
    }
}

} // namespace norvane::file_calls

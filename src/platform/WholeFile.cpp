#include "platform/WholeFile.h"

#include "platform/FileDescriptor.h"

#include <cerrno>
#include <fcntl.h>
#include <limits>
#include <sys/stat.h>

namespace norvane {

bool ReadToEnd(int fd, std::uint64_t largest, std::string& bytes, bool& tooLarge) {
    char buffer[65536];
    for (;;) {
        const ssize_t count = ::read(fd, buffer, sizeof buffer);
        if (count == 0) {
            return true;
        }
        if (count < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        if (bytes.size() > largest || static_cast<std::uint64_t>(count) > largest - bytes.size()) {
            tooLarge = true;
            return false;
        }
        bytes.append(buffer, static_cast<std::size_t>(count));
    }
}

WholeFile ReadWholeFile(const std::filesystem::path& file, Readable readable,
                        std::optional<std::uint64_t> largestBytes) {
    const auto refused = [](ReadFault fault, int error) { return WholeFile{{}, fault, error}; };
    // Without O_NONBLOCK the open of a pipe waits for a writer before anything can be checked.
    const FileDescriptor fd(
        ::open(file.c_str(), O_RDONLY | O_CLOEXEC | (readable == Readable::RegularFile ? O_NONBLOCK : 0)));
    if (!fd.IsOpen()) {
        return refused(errno == ENOENT || errno == ENOTDIR ? ReadFault::Missing : ReadFault::Failed, errno);
    }
    struct stat info {};
    if (::fstat(fd.Get(), &info) != 0) {
        return refused(ReadFault::Failed, errno);
    }
    if (readable == Readable::RegularFile && !S_ISREG(info.st_mode)) {
        return refused(ReadFault::NotRegular, 0);
    }
    const std::uint64_t largest = largestBytes.value_or(std::numeric_limits<std::uint64_t>::max());
    const auto size = static_cast<std::uint64_t>(info.st_size > 0 ? info.st_size : 0);
    if (S_ISREG(info.st_mode) && size > largest) {
        return refused(ReadFault::TooLarge, 0);
    }
    WholeFile read;
    read.bytes.reserve(static_cast<std::size_t>(size));
    bool tooLarge = false;
    if (!ReadToEnd(fd.Get(), largest, read.bytes, tooLarge)) {
        return refused(tooLarge ? ReadFault::TooLarge : ReadFault::Failed, tooLarge ? 0 : errno);
    }
    return read;
}

} // namespace norvane

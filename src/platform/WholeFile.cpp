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

namespace {

// Opens `file` for reading with the checks every read makes first; on a refusal `fault` says why.
FileDescriptor OpenForReading(const std::filesystem::path& file, Readable readable, WholeFile& fault,
                              std::uint64_t& size) {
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

} // namespace

WholeFile ReadWholeFile(const std::filesystem::path& file, Readable readable,
                        std::optional<std::uint64_t> largestBytes) {
    WholeFile read;
    std::uint64_t size = 0;
    const FileDescriptor fd = OpenForReading(file, readable, read, size);
    if (!fd.IsOpen()) {
        return read;
    }
    const std::uint64_t largest = largestBytes.value_or(std::numeric_limits<std::uint64_t>::max());
    if (size > largest) {
        return WholeFile{{}, ReadFault::TooLarge, 0};
    }
    read.bytes.reserve(static_cast<std::size_t>(size));
    bool tooLarge = false;
    if (!ReadToEnd(fd.Get(), largest, read.bytes, tooLarge)) {
        return WholeFile{{}, tooLarge ? ReadFault::TooLarge : ReadFault::Failed, tooLarge ? 0 : errno};
    }
    return read;
}

WholeFile ReadFileHead(const std::filesystem::path& file, Readable readable, std::size_t count) {
    WholeFile read;
    std::uint64_t size = 0;
    const FileDescriptor fd = OpenForReading(file, readable, read, size);
    if (!fd.IsOpen()) {
        return read;
    }
    read.bytes.resize(count);
    std::size_t filled = 0;
    while (filled < count) {
        const ssize_t got = ::read(fd.Get(), read.bytes.data() + filled, count - filled);
        if (got == 0) {
            break;
        }
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            return WholeFile{{}, ReadFault::Failed, errno};
        }
        filled += static_cast<std::size_t>(got);
    }
    read.bytes.resize(filled);
    return read;
}

} // namespace norvane

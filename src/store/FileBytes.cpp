#include "store/FileBytes.h"

#include "common/CodePage.h"
#include "common/Cp1250Literal.h"
#include "common/Error.h"
#include "common/PathText.h"

#include <cerrno>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace norvane {
namespace {

[[nodiscard]] Error FileError(std::string_view failed, const std::filesystem::path& file, int error) {
    // Appended, not constructed from the literal: clang 14 (the fuzz build) crashes on the latter.
    std::string text;
    text += "Súbor \""_cp;
    text += PathText(file);
    text += "\" sa nepodarilo "_cp;
    text += failed;
    text += ": ";
    text += cp1250::FromUtf8(std::system_category().message(error));
    return Error(text);
}

[[nodiscard]] Error ReadError(const std::filesystem::path& file, int error) {
    return FileError("prečítať"_cp, file, error);
}

[[nodiscard]] Error WriteError(const std::filesystem::path& file, int error) {
    return FileError("zapísať"_cp, file, error);
}

class FileDescriptor final {
public:
    explicit FileDescriptor(int fd) : m_fd(fd) {}
    ~FileDescriptor() {
        if (m_fd >= 0) {
            ::close(m_fd);
        }
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    [[nodiscard]] int Get() const { return m_fd; }
    [[nodiscard]] int Close() {
        const int result = ::close(m_fd);
        m_fd = -1;
        return result;
    }

private:
    int m_fd = -1;
};

// Removes the temporary file unless the rename has consumed it.
class TemporaryFile final {
public:
    explicit TemporaryFile(std::filesystem::path path) : m_path(std::move(path)) {}
    ~TemporaryFile() {
        if (!m_path.empty()) {
            ::unlink(m_path.c_str());
        }
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    [[nodiscard]] const std::filesystem::path& Path() const { return m_path; }
    void Release() { m_path.clear(); }

private:
    std::filesystem::path m_path;
};

[[nodiscard]] std::string RandomSuffix() {
    static std::mt19937_64 generator{std::random_device{}()};
    constexpr std::string_view kDigits = "0123456789abcdefghijklmnopqrstuvwxyz";
    std::string suffix;
    for (int i = 0; i < 8; ++i) {
        suffix += kDigits[generator() % kDigits.size()];
    }
    return suffix;
}

// Created with the usual mode 0666 less the umask, as a file written in place would be.
[[nodiscard]] int CreateTemporaryFile(const std::filesystem::path& file, std::filesystem::path& temporary) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary = file;
        temporary += ".tmp-" + RandomSuffix();
        // A fresh name of our own: O_EXCL neither reuses nor follows anything already there.
        const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) {
            return fd;
        }
    }
    return -1;
}

[[nodiscard]] bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

} // namespace

std::string ReadDataFile(const std::filesystem::path& file) {
    const FileDescriptor fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.Get() < 0) {
        if (errno == ENOENT || errno == ENOTDIR) {
            return {};
        }
        throw ReadError(file, errno);
    }
    std::string bytes;
    struct stat info {};
    if (::fstat(fd.Get(), &info) == 0 && info.st_size > 0) {
        bytes.reserve(static_cast<std::size_t>(info.st_size));
    }
    char buffer[65536];
    for (;;) {
        const ssize_t count = ::read(fd.Get(), buffer, sizeof buffer);
        if (count == 0) {
            return bytes;
        }
        if (count < 0) {
            if (errno == EINTR) {
                continue;
            }
            throw ReadError(file, errno);
        }
        bytes.append(buffer, static_cast<std::size_t>(count));
    }
}

void WriteDataFile(const std::filesystem::path& file, std::string_view bytes, AtSymlink atSymlink) {
    // A link keeps pointing where the user put it: its target is replaced, as writing in place would.
    std::filesystem::path target = file;
    std::error_code ec;
    if (atSymlink == AtSymlink::WriteItsTarget && std::filesystem::is_symlink(file, ec)) {
        target = std::filesystem::weakly_canonical(file, ec);
        if (ec) {
            target = file;
        }
    }
    // A file the user may not write stays refused, as it would be when written in place; a link
    // that is to be replaced says nothing about that.
    struct stat old {};
    const bool oldExists =
        (atSymlink == AtSymlink::ReplaceTheLink ? ::lstat(target.c_str(), &old) : ::stat(target.c_str(), &old)) == 0;
    if (oldExists && !S_ISLNK(old.st_mode) && ::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0) {
        throw WriteError(file, errno);
    }

    std::filesystem::path temporaryPath;
    FileDescriptor fd(CreateTemporaryFile(target, temporaryPath));
    if (fd.Get() < 0) {
        throw WriteError(file, errno);
    }
    TemporaryFile temporary(temporaryPath);
    if (oldExists && S_ISREG(old.st_mode) && ::fchmod(fd.Get(), old.st_mode & 07777) != 0) {
        throw WriteError(file, errno);
    }
    if (!WriteAll(fd.Get(), bytes) || ::fsync(fd.Get()) != 0 || fd.Close() != 0) {
        throw WriteError(file, errno);
    }
    // The folder is not synced: after a crash the name holds the old or the new content, both whole.
    if (::rename(temporary.Path().c_str(), target.c_str()) != 0) {
        throw WriteError(file, errno);
    }
    temporary.Release();
}

} // namespace norvane

#include "platform/AtomicFile.h"

#include <cerrno>
#include <fcntl.h>
#include <random>
#include <string>
#include <sys/stat.h>
#include <system_error>

namespace norvane {
namespace {

[[nodiscard]] std::string RandomSuffix() {
    thread_local std::mt19937_64 generator{std::random_device{}()};
    constexpr std::string_view kDigits = "0123456789abcdefghijklmnopqrstuvwxyz";
    std::string suffix;
    for (int i = 0; i < 8; ++i) {
        suffix += kDigits[generator() % kDigits.size()];
    }
    return suffix;
}

[[nodiscard]] int CreateTemporaryFile(const std::filesystem::path& target, std::string_view infix,
                                      std::filesystem::path& temporary) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary = target;
        temporary += std::string(infix) + RandomSuffix();
        // A fresh name of our own: O_EXCL neither reuses nor follows anything already there.
        const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) {
            return fd;
        }
    }
    return -1;
}

// The error of the step that just failed; never 0, which would read as success.
[[nodiscard]] int LastError() {
    return errno != 0 ? errno : EIO;
}

} // namespace

AtomicFile::AtomicFile(std::filesystem::path target, std::string_view infix)
    : m_target(std::move(target)), m_fd(CreateTemporaryFile(m_target, infix, m_temporary)) {
    if (!m_fd.IsOpen()) {
        m_temporary.clear();
    }
}

AtomicFile::~AtomicFile() {
    if (!m_temporary.empty()) {
        const int error = errno;
        ::unlink(m_temporary.c_str());
        errno = error;
    }
}

bool AtomicFile::SetMode(unsigned mode) {
    return ::fchmod(m_fd.Get(), static_cast<mode_t>(mode)) == 0;
}

bool AtomicFile::Write(std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(m_fd.Get(), bytes.data(), bytes.size());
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

bool AtomicFile::Commit() {
    if (!m_fd.IsOpen() || ::fsync(m_fd.Get()) != 0 || !m_fd.Close()) {
        return false;
    }
    // The folder is not synced: after a crash the name holds the old or the new content, both whole.
    if (::rename(m_temporary.c_str(), m_target.c_str()) != 0) {
        return false;
    }
    m_temporary.clear();
    return true;
}

int WriteFileAtomically(const std::filesystem::path& file, std::string_view bytes, AtSymlink atSymlink) {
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
        return LastError();
    }
    AtomicFile out(target);
    if (!out.IsOpen()) {
        return LastError();
    }
    if (oldExists && S_ISREG(old.st_mode) && !out.SetMode(old.st_mode & 07777)) {
        return LastError();
    }
    if (!out.Write(bytes) || !out.Commit()) {
        return LastError();
    }
    return 0;
}

} // namespace norvane

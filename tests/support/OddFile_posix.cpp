#include "support/OddFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <stdexcept>

namespace norvane::test {

const char* OddFileName(OddFile kind) {
    switch (kind) {
    case OddFile::Pipe: return "a pipe";
    case OddFile::Device: return "a link to /dev/zero";
    case OddFile::Folder: return "a folder";
    case OddFile::Sparse: return "a sparse file one byte too large";
    }
    return "?";
}

void MakeOddFile(OddFile kind, const std::filesystem::path& path, std::uint64_t largest) {
    std::filesystem::create_directories(path.parent_path());
    switch (kind) {
    case OddFile::Pipe:
        if (::mkfifo(path.c_str(), 0600) != 0) {
            throw std::runtime_error("mkfifo " + path.string());
        }
        return;
    case OddFile::Device: std::filesystem::create_symlink("/dev/zero", path); return;
    case OddFile::Folder: std::filesystem::create_directory(path); return;
    case OddFile::Sparse:
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        const bool sized = fd >= 0 && ::ftruncate(fd, static_cast<off_t>(largest + 1)) == 0;
        if (fd >= 0) {
            ::close(fd);
        }
        if (!sized) {
            throw std::runtime_error("sparse file " + path.string());
        }
        return;
    }
}

PipeRelease::PipeRelease(std::filesystem::path path, std::chrono::milliseconds deadline)
    : m_path(std::move(path)), m_watch([this, deadline] {
          const auto until = std::chrono::steady_clock::now() + deadline;
          while (!m_done && std::chrono::steady_clock::now() < until) {
              std::this_thread::sleep_for(std::chrono::milliseconds(20));
          }
          // Succeeds only while a reader waits in its open; the writer's close then gives it an end.
          const int writer = m_done ? -1 : ::open(m_path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
          if (writer >= 0) {
              m_released = true;
              ::close(writer);
          }
      }) {}

PipeRelease::~PipeRelease() {
    m_done = true;
    m_watch.join();
}

} // namespace norvane::test

#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <thread>

namespace norvane::test {

// Things that can stand under a data file's name and are no file to read whole.
enum class OddFile {
    Pipe,   // a FIFO: an open that waits for a writer would never return
    Device, // a link to /dev/zero: a read that never ends
    Folder,
    Sparse, // a regular file one byte beyond `largest`, which takes no disk space
};

[[nodiscard]] const char* OddFileName(OddFile kind);

// Puts `kind` at `path`; `largest` sizes the sparse file.
void MakeOddFile(OddFile kind, const std::filesystem::path& path, std::uint64_t largest);

// While it lives, a reader blocked in opening the pipe at `path` for longer than `deadline` is
// released by a writer that opens and closes it, so that a fault fails the test instead of
// hanging it. Released() says whether that happened.
class PipeRelease final {
public:
    PipeRelease(std::filesystem::path path, std::chrono::milliseconds deadline = std::chrono::seconds(10));
    ~PipeRelease();
    PipeRelease(const PipeRelease&) = delete;
    PipeRelease& operator=(const PipeRelease&) = delete;

    [[nodiscard]] bool Released() const { return m_released; }

private:
    std::filesystem::path m_path;
    std::atomic<bool> m_done{false};
    std::atomic<bool> m_released{false};
    std::thread m_watch;
};

} // namespace norvane::test

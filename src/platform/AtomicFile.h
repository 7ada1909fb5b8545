#pragma once

#if defined(_WIN32)
#include "platform/WindowsHandle.h"
#else
#include "platform/FileDescriptor.h"
#endif

#include <filesystem>
#include <string_view>

namespace norvane {

// A file's new content, written under a fresh name beside it and renamed over it by Commit() once
// it is on disk, so that the name holds the old content or the new one, each whole. A failure at
// any step, or an end without Commit(), leaves the old file as it was and no temporary file behind.
// Failing calls return false with LastSystemError() telling why.
class AtomicFile final {
public:
    // The temporary file is named after the target, then `infix`, then a random suffix; it is created
    // anew (never through a name someone else placed there), with mode 0666 less the umask on POSIX
    // systems and the folder's inherited rights on Windows.
    explicit AtomicFile(std::filesystem::path target, std::string_view infix = ".tmp-");
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    [[nodiscard]] bool IsOpen() const { return m_fd.IsOpen(); }
#if !defined(_WIN32)
    [[nodiscard]] bool SetMode(unsigned mode);
#endif
    [[nodiscard]] bool Write(std::string_view bytes);
    // Flushes the content to disk, closes the file and renames it over the target (on Windows
    // MoveFileExW with MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH).
    [[nodiscard]] bool Commit();

private:
    std::filesystem::path m_target;
    std::filesystem::path m_temporary;
#if defined(_WIN32)
    WindowsHandle m_fd;
#else
    FileDescriptor m_fd;
#endif
};

// What a write does when the name is a symbolic link.
enum class AtSymlink {
    WriteItsTarget, // a link the user made keeps pointing where it did
    ReplaceTheLink, // for files that another program trusts: a planted link is never written through
};

// Replaces the file's content with `bytes` through an AtomicFile. A file that exists keeps its
// mode, and one its user may not write (or, on Windows, a read-only one) stays refused, as when it
// is written in place. Returns 0, or the system's error number of the step that failed.
[[nodiscard]] int WriteFileAtomically(const std::filesystem::path& file, std::string_view bytes,
                                      AtSymlink atSymlink = AtSymlink::WriteItsTarget);

} // namespace norvane

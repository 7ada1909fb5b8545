#pragma once

#include "platform/WholeFile.h"

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <optional>
#include <span>
#include <string>

namespace norvane {

// A file that is to be started after its bytes have been checked. It is opened once, read whole
// through that one descriptor, and held open, so that the bytes checked are the bytes of the file
// held. It is taken only when neither the file nor any folder above it can be changed by anyone but
// the user running this program or root (the rule sshd applies to its key files; a sticky folder
// such as /tmp is fine, since nobody else can rename or remove the entries we own in it).
//
// On Linux that folder rule is what carries the guarantee: the desktop's handler opens the path
// after we have handed it over, and maybe after this program has ended, so only a path that nobody
// else can change names the file that was checked. IsUnchanged() closes the gap up to the hand-over
// against this program's own user and root.
//
// On Windows the handle itself carries it: opened with FILE_SHARE_READ only (no FILE_SHARE_WRITE or
// FILE_SHARE_DELETE) and held until the updater has been started, it denies writing, renaming and
// deleting the file, and renaming the folders above it, to everyone meanwhile. That takes the place
// of the owner rule, which Windows' access lists do not map onto; WritableByOthers is POSIX's only.
class HeldFile final {
public:
    enum class Refusal {
        Missing,
        NotARegularFile, // a link, a folder, a device or a pipe
        WritableByOthers,
        TooLarge,
        Unreadable, // also a file that changed while it was read
    };

    struct Result;

    // Opens `path` and reads at most `maxBytes` of it.
    [[nodiscard]] static Result Open(const std::filesystem::path& path, std::uint64_t maxBytes);

    ~HeldFile();
    HeldFile(HeldFile&& other) noexcept;
    HeldFile& operator=(HeldFile&&) = delete;
    HeldFile(const HeldFile&) = delete;
    HeldFile& operator=(const HeldFile&) = delete;

    // The path that was opened, its folders resolved, as it is to be handed on.
    [[nodiscard]] const std::filesystem::path& Path() const { return m_path; }
    [[nodiscard]] std::span<const std::uint8_t> Bytes() const { return AsBytes(m_bytes); }

    // True while the path still names the very file that was read, unchanged since: the same
    // device and inode, mode, size, modification and status-change times (on Windows the volume,
    // file index, attributes, size and write time), and the same bytes (the times alone miss a
    // rewrite within one tick of the file system's clock).
    [[nodiscard]] bool IsUnchanged() const;

#if defined(_WIN32)
    struct Identity {
        std::uint64_t volume = 0;
        std::uint64_t fileIndex = 0;
        std::uint32_t attributes = 0;
        std::uint64_t size = 0;
        std::uint64_t modified = 0;

        [[nodiscard]] bool operator==(const Identity& other) const;
    };
    using Native = void*; // the HANDLE
    static constexpr Native kNone = nullptr;
#else
    struct Identity {
        std::uint64_t device = 0;
        std::uint64_t inode = 0;
        std::uint32_t mode = 0;
        std::uint64_t size = 0;
        std::timespec modified{};
        std::timespec changed{};

        [[nodiscard]] bool operator==(const Identity& other) const;
    };
    using Native = int; // the descriptor
    static constexpr Native kNone = -1;
#endif

private:
    HeldFile(Native fd, std::filesystem::path path, std::string bytes, Identity identity);

    Native m_fd = kNone;
    std::filesystem::path m_path;
    std::string m_bytes;
    Identity m_identity;
};

struct HeldFile::Result {
    std::optional<HeldFile> file;
    Refusal refusal = Refusal::Missing; // when there is no file
    std::filesystem::path at;           // the file or folder at fault
};

} // namespace norvane

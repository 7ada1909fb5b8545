#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace norvane {

// Why a file was not read.
enum class ReadFault {
    None,
    Missing,    // nothing of that name, or a path through something that is no folder
    NotRegular, // a folder, a device or a pipe where only a regular file will do
    TooLarge,
    Failed, // the system refused the open or a read; the error says why
};

// Which files a read takes.
enum class Readable {
    Anything, // whatever the name opens
    // Opened without waiting and read only when it is a regular file: a pipe or a device under the
    // name would block or never end, and is refused (NotRegular) before anything is read. Every
    // data file is read so, with its kind's size as `largest`.
    RegularFile,
};

struct WholeFile {
    std::string bytes; // empty unless the file (or the part asked for) was read
    ReadFault fault = ReadFault::None;
    // The system's error number (SystemErrorText tells it) when Missing or Failed, and the one for
    // "is a folder" when a folder is NotRegular.
    int error = 0;
    // NotRegular because the name is a folder: each system names that in its own way.
    bool folder = false;

    [[nodiscard]] explicit operator bool() const { return fault == ReadFault::None; }
};

// The whole content of a file, read through one descriptor. A file larger than `largest` is
// refused, also one that grows past it while it is read; none: no limit.
[[nodiscard]] WholeFile ReadWholeFile(const std::filesystem::path& file, Readable readable = Readable::Anything,
                                      std::optional<std::uint64_t> largest = std::nullopt);

// The first `count` bytes of a file, or all of a shorter one, with ReadWholeFile's checks.
[[nodiscard]] WholeFile ReadFileHead(const std::filesystem::path& file, Readable readable, std::size_t count);

// A file as the system's read calls take it: a descriptor on POSIX systems, a HANDLE on Windows.
#if defined(_WIN32)
using NativeFile = void*;
#else
using NativeFile = int;
#endif

// Appends what `file` holds from its current position to its end. False on a read error
// (LastSystemError() tells it) or, with `tooLarge` set, when `bytes` would grow beyond `largest`.
[[nodiscard]] bool ReadToEnd(NativeFile file, std::uint64_t largest, std::string& bytes, bool& tooLarge);

// The bytes of a text as the binary readers take them.
[[nodiscard]] inline std::span<const std::uint8_t> AsBytes(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

} // namespace norvane

#pragma once

#include "platform/WholeFile.h"

#if defined(_WIN32)
#include "platform/WindowsHandle.h"
#else
#include "platform/FileDescriptor.h"
#endif

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>

// The file calls that WholeFile.cpp makes; WholeFile_posix.cpp and WholeFile_win.cpp hold them.
namespace norvane::file_calls {

// Owns a NativeFile and closes it.
#if defined(_WIN32)
using OwnedFile = WindowsHandle;
#else
using OwnedFile = FileDescriptor;
#endif

// Opens `file` for reading with the checks every read makes first; on a refusal `fault` says why.
// `size` is a regular file's size, else 0.
[[nodiscard]] OwnedFile OpenForReading(const std::filesystem::path& file, Readable readable, WholeFile& fault,
                                       std::uint64_t& size);

// Reads what comes next, up to `count` bytes: 0 at the end, none on an error (LastSystemError()
// tells it).
[[nodiscard]] std::optional<std::size_t> ReadSome(NativeFile file, char* buffer, std::size_t count);

} // namespace norvane::file_calls

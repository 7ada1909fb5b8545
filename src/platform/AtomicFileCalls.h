#pragma once

#include "platform/AtomicFile.h"
#include "platform/WholeFileCalls.h"

#include <cstddef>
#include <filesystem>
#include <optional>

// The file calls that AtomicFile.cpp makes; AtomicFile_posix.cpp and AtomicFile_win.cpp hold them.
// A failing call leaves LastError() telling why.
namespace norvane::atomic_file_calls {

// Creates `file` for writing, never through a name someone else placed there; `taken` is set when
// the name exists already.
[[nodiscard]] file_calls::OwnedFile CreateNew(const std::filesystem::path& file, bool& taken);

// Removes the temporary file of a write that was not committed, keeping the last error as it was.
void RemoveTemporary(file_calls::OwnedFile& file, const std::filesystem::path& temporary);

// Writes a first part of `count` bytes; how many were written, or none on an error.
[[nodiscard]] std::optional<std::size_t> WriteSome(NativeFile file, const char* bytes, std::size_t count);

[[nodiscard]] bool FlushToDisk(NativeFile file);

// Renames `from` over `to`.
[[nodiscard]] bool MoveOver(const std::filesystem::path& from, const std::filesystem::path& to);

// The error of the step that just failed; never 0, which would read as success.
[[nodiscard]] int LastError();

// What a write keeps of the file it replaces: its mode, on POSIX systems.
struct Replaced {
    int refusal = 0; // the error number when the file may not be written in place either
    std::optional<unsigned> mode;
};

// `target` as it is before the write; a link that is to be replaced says nothing of its target.
[[nodiscard]] Replaced InspectTarget(const std::filesystem::path& target, AtSymlink atSymlink);

[[nodiscard]] bool KeepMode(AtomicFile& file, unsigned mode);

} // namespace norvane::atomic_file_calls

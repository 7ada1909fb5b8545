#pragma once

#include "platform/HeldFile.h"
#include "platform/WholeFileCalls.h"

#include <filesystem>
#include <optional>

// The file calls that HeldFile.cpp makes; HeldFile_posix.cpp and HeldFile_win.cpp hold them.
namespace norvane::held_file_calls {

// The first folder from `folder` up to the root that someone else could change, if any; on Windows
// the held handle guards the folders instead, so none.
[[nodiscard]] std::optional<std::filesystem::path> UntrustedFolder(const std::filesystem::path& folder);

struct Opened {
    file_calls::OwnedFile file;
    std::optional<HeldFile::Refusal> refusal; // why the file is not taken, before anything is read
    HeldFile::Identity identity;
};

// Opens the file to be held, never through a link and without blocking on a pipe, and checks
// that it is a regular file that only this program's user or root can change.
[[nodiscard]] Opened OpenToHold(const std::filesystem::path& file);

[[nodiscard]] std::optional<HeldFile::Identity> IdentityOf(NativeFile file);

// The identity of what the path names now, a link itself and not its target.
[[nodiscard]] std::optional<HeldFile::Identity> IdentityAt(const std::filesystem::path& path);

[[nodiscard]] bool Rewind(NativeFile file);

void Close(NativeFile file);

} // namespace norvane::held_file_calls

#include "BuildVersion.h"
#include "platform/ExecutableVersion.h"

#include <cstdint>

namespace {

// An ELF note "Norvane", type 1, holding the product version as a Windows version resource
// holds it: the most significant word (major, minor) and the least significant (release, build).
// ReadProductVersion finds it; every executable links this file, so each reads its own version.
struct VersionNote {
    std::uint32_t nameSize;
    std::uint32_t descSize;
    std::uint32_t type;
    char name[sizeof norvane::kVersionNoteOwner];
    std::uint32_t productVersionMs;
    std::uint32_t productVersionLs;
};

[[gnu::used, gnu::section(".note.norvane.version"), gnu::aligned(4)]] const VersionNote kVersionNote = {
    sizeof norvane::kVersionNoteOwner,
    8,
    norvane::kVersionNoteType,
    "Norvane",
    (std::uint32_t{norvane::build::kVersionMajor} << 16) | norvane::build::kVersionMinor,
    (std::uint32_t{norvane::build::kVersionRelease} << 16) | norvane::build::kVersionBuild};

} // namespace

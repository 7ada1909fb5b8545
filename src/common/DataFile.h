#pragma once

#include "platform/AtomicFile.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace norvane {

// The kinds of data file the program reads, each with the largest size it is read at.
enum class DataFileKind {
    TargetStore, // "items.vns"
    Settings,    // "settings.vns"
    ServerFile,  // a catalogue or version file as fetched from the update server
    HandOver,    // "updating.temp"
};

inline constexpr std::uint64_t kLargestTargetStoreBytes = 64u * 1024 * 1024; // 100,000 items of 670 bytes
inline constexpr std::uint64_t kLargestSettingsBytes = 1024 * 1024;
inline constexpr std::uint64_t kLargestServerFileBytes = 1024 * 1024; // also the most a fetch takes
inline constexpr std::uint64_t kLargestHandOverBytes = 64 * 1024;

[[nodiscard]] constexpr std::uint64_t LargestDataFile(DataFileKind kind) {
    switch (kind) {
    case DataFileKind::TargetStore: return kLargestTargetStoreBytes;
    case DataFileKind::Settings: return kLargestSettingsBytes;
    case DataFileKind::ServerFile: return kLargestServerFileBytes;
    case DataFileKind::HandOver: return kLargestHandOverBytes;
    }
    return 0;
}

// The whole content of a data file; a file that does not exist is empty. The name is opened
// without waiting (a pipe under it cannot hold the program) and read only when it is a regular
// file no larger than its kind allows. Any other outcome raises norvane::Error naming the file
// and the reason.
[[nodiscard]] std::string ReadDataFile(const std::filesystem::path& file, DataFileKind kind);
// The same read, with nothing for a file that does not exist.
[[nodiscard]] std::optional<std::string> ReadDataFileIfPresent(const std::filesystem::path& file, DataFileKind kind);

// Replaces the file's content with `bytes` through a temporary file in the same folder, flushed to
// disk and renamed over the old file, so that a failure at any step leaves the old file as it was
// and no temporary file behind. A failure raises norvane::Error naming the file and the reason.
void WriteDataFile(const std::filesystem::path& file, std::string_view bytes,
                   AtSymlink atSymlink = AtSymlink::WriteItsTarget);

} // namespace norvane

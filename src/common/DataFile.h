#pragma once

#include "platform/AtomicFile.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace norvane {

// The whole content of a data file; a file that does not exist is empty. Any other failure raises
// norvane::Error naming the file and the system's reason.
[[nodiscard]] std::string ReadDataFile(const std::filesystem::path& file);

// Replaces the file's content with `bytes` through a temporary file in the same folder, flushed to
// disk and renamed over the old file, so that a failure at any step leaves the old file as it was
// and no temporary file behind. A failure raises norvane::Error naming the file and the reason.
void WriteDataFile(const std::filesystem::path& file, std::string_view bytes,
                   AtSymlink atSymlink = AtSymlink::WriteItsTarget);

} // namespace norvane

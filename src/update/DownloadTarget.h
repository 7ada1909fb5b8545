#pragma once

#include "platform/HttpTransfer.h"

#include <filesystem>
#include <string_view>

namespace norvane {

// Where DownloadFile stores an address: the folder with a trailing separator, then `fileName`, or,
// when that is empty, the address's text after its last "/", "\" or ":". Texts are Windows-1250.
[[nodiscard]] std::filesystem::path DownloadTargetPath(std::string_view url, const std::filesystem::path& folder,
                                                       std::string_view fileName);

// Fetches `url` to DownloadTargetPath(url, folder, fileName); true only when the whole file arrived.
[[nodiscard]] bool DownloadToFolder(std::string_view url, const std::filesystem::path& folder,
                                    std::string_view fileName, const TransferProgress& progress,
                                    const TransferOptions& options);

} // namespace norvane

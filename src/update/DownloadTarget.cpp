/*
 * Works out where a fetched address is stored and passes that path to the transfer.
 * DownloadToFolder keeps no state and returns the transfer's own result.
 */
#include "update/DownloadTarget.h"

#include "common/CodePage.h"
#include "common/TextRoutines.h"
#include "platform/NativeText.h"

#include <string>

namespace norvane {

std::filesystem::path DownloadTargetPath(std::string_view url, const std::filesystem::path& folder,
                                         std::string_view fileName) {
    std::filesystem::path::string_type target = folder.native();
    // Windows takes "/" as a separator too.
    if (target.empty() || (target.back() != std::filesystem::path::preferred_separator && target.back() != '/')) {
        target += std::filesystem::path::preferred_separator;
    }
    // The caller's name wins; the address is looked at only when that name is empty.
    std::string name(fileName);
    if (name.empty()) {
        const std::string address = ReplaceChar(url, '/', '\\');
        // With "/" already turned into "\", one search covers all three separators, and last + 1
        // steps over the one found: "a/b:c.exe" gives "c.exe".
        const auto last = address.find_last_of("\\:");
        name = last == std::string::npos ? address : address.substr(last + 1);
    }
    target += PathFromUtf8(cp1250::ToUtf8(name)).native();
    return target;
}

bool DownloadToFolder(std::string_view url, const std::filesystem::path& folder, std::string_view fileName,
                      const TransferProgress& progress, const TransferOptions& options) {
    return DownloadUrlToFile(url, DownloadTargetPath(url, folder, fileName), progress, options);
}

} // namespace norvane

#include "platform/HttpTransfer.h"

#include "platform/AtomicFile.h"
#include "platform/HttpTransferCalls.h"

namespace norvane {
namespace {

bool Transfer(std::string_view url, const std::filesystem::path& target, const TransferProgress* progress,
              const TransferOptions& options) {
    if (url.find('\0') != std::string_view::npos || !http_calls::CanTransfer(options)) {
        return false;
    }
    // The body under a fresh name beside the target; it becomes the target only on success.
    AtomicFile file(target, ".part-");
    if (!file.IsOpen()) {
        return false;
    }
    return http_calls::Receive(url, file, progress, options) && file.Commit();
}

} // namespace

bool FetchUrlToFile(std::string_view url, const std::filesystem::path& target, const TransferOptions& options) {
    return Transfer(url, target, nullptr, options);
}

bool DownloadUrlToFile(std::string_view url, const std::filesystem::path& target, const TransferProgress& progress,
                       const TransferOptions& options) {
    return Transfer(url, target, &progress, options);
}

} // namespace norvane

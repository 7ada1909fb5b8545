#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string_view>

namespace norvane {

struct TransferTimeouts {
    std::chrono::milliseconds connect = std::chrono::seconds(20);
    std::chrono::milliseconds stall = std::chrono::seconds(30);
};

// Limits of one transfer. The defaults follow what a desktop URL download tolerates.
struct TransferOptions {
    // Time to set up the connection (name lookup, TCP, TLS).
    std::chrono::milliseconds connectTimeout = TransferTimeouts{}.connect;
    // The transfer fails when no byte of the body arrives for this long (checked about once a second).
    std::chrono::milliseconds stallTimeout = TransferTimeouts{}.stall;
    long maxRedirects = 10;
    // A larger body fails the transfer.
    std::optional<std::uint64_t> maxBodyBytes;
    // The whole transfer fails when it lasts longer; none: no limit.
    std::optional<std::chrono::milliseconds> totalTimeout;
    // The transfer fails when, over a stall period, fewer bytes than this many per second arrive on
    // average, so that a trickle cannot hold it for ever; none: only the stall rule applies.
    std::optional<std::uint64_t> lowSpeedBytesPerSecond;
    // When the limits end the transfer during a name lookup, the lookup is left to finish on its
    // own instead of being waited for; it may take as long as the system's resolver allows.
    bool leaveLookupBehind = false;
    // Certificates to trust for this transfer, a PEM file; none: the system's store.
    std::optional<std::filesystem::path> caCertificates;
};

// Bytes received so far, the total announced by the server (0 while none is known) and a short
// text of what the transfer is doing; called on the thread that runs the transfer.
using TransferProgress = std::function<void(std::uint64_t received, std::uint64_t total, std::string_view statusText)>;

// Fetches an http or https address into `target`. True only when a whole 2xx body arrived; the
// body is written beside the target, flushed to disk and renamed into place, so a failed fetch
// leaves no file and an existing target is replaced only on success. Certificates are verified.
// Redirects are followed to http and https, and from an https address to https only.
[[nodiscard]] bool FetchUrlToFile(std::string_view url, const std::filesystem::path& target,
                                  const TransferOptions& options = {});

// The same transfer with progress reports. An exception thrown by `progress` aborts the transfer
// (no file is left) and is rethrown from here; otherwise the reports cannot stop the transfer.
[[nodiscard]] bool DownloadUrlToFile(std::string_view url, const std::filesystem::path& target,
                                     const TransferProgress& progress, const TransferOptions& options = {});

} // namespace norvane

#pragma once

#include "platform/AtomicFile.h"
#include "platform/HttpTransfer.h"

#include <string_view>

// The transfer calls that HttpTransfer.cpp makes: libcurl's in HttpTransfer_posix.cpp, WinHTTP's in
// HttpTransfer_win.cpp.
namespace norvane::http_calls {

// False when this system cannot run a transfer with these options at all.
[[nodiscard]] bool CanTransfer(const TransferOptions& options);

// Receives the body into `file`; true only when a whole 2xx body arrived. An exception thrown by
// `progress` is rethrown once the transfer has stopped.
[[nodiscard]] bool Receive(std::string_view url, AtomicFile& file, const TransferProgress* progress,
                           const TransferOptions& options);

} // namespace norvane::http_calls

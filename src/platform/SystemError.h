#pragma once

#include <string>

namespace norvane {

// The system's own text for an error number of its calls (errno on POSIX systems, GetLastError()
// or WSAGetLastError() on Windows), as UTF-8 without a line break at its end.
[[nodiscard]] std::string SystemErrorText(int error);

// The error number of the calling thread's last failed system call, as SystemErrorText takes it.
[[nodiscard]] int LastSystemError();

} // namespace norvane

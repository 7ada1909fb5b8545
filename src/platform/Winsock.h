#pragma once

namespace norvane {

// Starts Winsock 2.2 once for the process; false when the system refuses it.
[[nodiscard]] bool StartWinsock();

} // namespace norvane

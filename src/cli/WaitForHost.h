#pragma once

#include "cli/WakeArguments.h"
#include "cli/WakeOutput.h"

namespace norvane::cli {

// Tries a TCP connection to the --wait address about once a second until one succeeds ("up after
// N s" on stdout) or the timeout passes (reported on stderr); true when it came up.
[[nodiscard]] bool WaitForHost(const WaitTarget& target, int timeoutSeconds, WakeOutput& output);

// The dry run's line for --wait.
void ReportWouldWait(const WaitTarget& target, int timeoutSeconds, WakeOutput& output);

} // namespace norvane::cli

#pragma once

#include "update/UpdateServices.h"

namespace norvane::test {

// The update service of a window that no test checks for updates with: never online, and its
// server a closed port on 127.0.0.1, so that nothing reaches the network by accident.
[[nodiscard]] UpdateServices OfflineUpdateServices();

} // namespace norvane::test

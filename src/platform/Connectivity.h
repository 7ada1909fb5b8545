#pragma once

namespace norvane {

// True when the machine has a network interface that is up and running, is not a loopback
// interface and has an address: the nearest portable meaning of "connected to the internet".
[[nodiscard]] bool IsInternetConnected();

} // namespace norvane

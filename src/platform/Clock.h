#pragma once

#include <cstdint>
#include <functional>

namespace norvane {

// Milliseconds since an arbitrary start, wrapping at 2^32 like the system tick count.
[[nodiscard]] std::uint32_t TickCount();

// A source of tick counts; the program's is TickCount, a test's moves as the test says.
using TickClock = std::function<std::uint32_t()>;

} // namespace norvane

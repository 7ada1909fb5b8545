#pragma once

#include <cstdint>
#include <functional>

namespace norvane {

// Milliseconds since an arbitrary start, wrapping at 2^32 like the system tick count.
[[nodiscard]] std::uint32_t TickCount();

// The seam for tests: while set, TickCount() asks this source instead of the system clock.
void SetTickSource(std::function<std::uint32_t()> source);

} // namespace norvane

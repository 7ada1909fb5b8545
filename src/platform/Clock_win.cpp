/*
 * Supplies the tick count from the system's 64-bit one, keeping its low 32 bits.
 */
#include "platform/Clock.h"

#include <windows.h>

namespace norvane {

std::uint32_t TickCount() {
    return static_cast<std::uint32_t>(GetTickCount64());
}

} // namespace norvane

#pragma once

namespace norvane {

// What the program's windows need of the system before the first one: per-monitor DPI awareness
// and the common controls' classes.
void InitializeWindowsApplication();

} // namespace norvane

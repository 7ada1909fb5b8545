#pragma once

#include <functional>

namespace norvane {

// Asks the program to end once control is back in the main event loop (also when the loop has
// not started yet); the caller goes on and returns normally.
void RequestProgramEnd();

// The seam for tests: while set, RequestProgramEnd() calls this instead of ending the program.
void SetProgramEndHandler(std::function<void()> handler);

} // namespace norvane

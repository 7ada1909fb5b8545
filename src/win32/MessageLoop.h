#pragma once

#include <windows.h>

#include <functional>

namespace norvane {

// The program's event loop until WM_QUIT; returns its exit code.
int RunMessageLoop();

// A nested loop, as a modal window runs one: until `done` says so (false) or WM_QUIT comes (true,
// and WM_QUIT is posted again for the loops outside).
bool RunNestedLoopUntil(const std::function<bool()>& done);

// Lets the messages that are waiting run; false when WM_QUIT was among them (posted again).
bool ProcessPendingMessages();

// Marks a top-level window as a dialog: Escape closes it.
void MarkAsDialog(HWND window);

} // namespace norvane

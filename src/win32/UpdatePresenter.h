#pragma once

#include "forms/UpdateDesktop.h"

#include <windows.h>

#include <functional>

namespace norvane {

// The update service on the Win32 desktop: message boxes, the download's progress panel on the
// owner window, the shell's "open" and the program's end.
class UpdatePresenter final : public DesktopUpdateUi {
public:
    // `owner` gives the window that shows the progress panel, when there is one.
    explicit UpdatePresenter(std::function<HWND()> owner);
};

// Asks the program to end once control is back in its event loop (WM_QUIT). The seam for tests:
// while a handler is set, it takes the request instead.
void RequestProgramEnd();
void SetProgramEndHandler(std::function<void()> handler);

} // namespace norvane

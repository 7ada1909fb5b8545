/*
 * Sets the DPI awareness first, since it has to be in place before windows are created, then
 * registers the common control classes.
 */
#include "win32/Application.h"

#include "win32/Dpi.h"

#include <windows.h>

#include <commctrl.h>

namespace norvane {

void InitializeWindowsApplication() {
    UsePerMonitorDpiAwareness();
    INITCOMMONCONTROLSEX controls{};
    controls.dwSize = sizeof controls;
    controls.dwICC = ICC_STANDARD_CLASSES | ICC_PROGRESS_CLASS | ICC_BAR_CLASSES;
    InitCommonControlsEx(&controls);
}

} // namespace norvane

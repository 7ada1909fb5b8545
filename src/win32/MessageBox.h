#pragma once

// MessageBoxW boxes, owned by the program's active window.
#include "forms/DesktopMessageBoxes.h"

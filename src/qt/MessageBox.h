#pragma once

// Qt's boxes: Escape and the close box give mb::IdNo in a Yes/No box and mb::IdOk in an OK box.
#include "forms/DesktopMessageBoxes.h"

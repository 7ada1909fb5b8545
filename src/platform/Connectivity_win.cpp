/*
 * Answers from WinINet's connection state; the flags it fills in are discarded.
 */
#include "platform/Connectivity.h"

#include <windows.h>

#include <wininet.h>

namespace norvane {

bool IsInternetConnected() {
    DWORD flags = 0;
    return InternetGetConnectedState(&flags, 0) != FALSE;
}

} // namespace norvane

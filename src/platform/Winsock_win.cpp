#include "platform/Winsock.h"

#include <winsock2.h>

namespace norvane {

bool StartWinsock() {
    // Never cleaned up: the sockets of the process are the system's to close when it ends.
    static const bool started = [] {
        WSADATA data{};
        return WSAStartup(MAKEWORD(2, 2), &data) == 0;
    }();
    return started;
}

} // namespace norvane

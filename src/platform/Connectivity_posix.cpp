/*
 * Walks the system's list of interfaces and stops at the first that counts as connected; no
 * traffic is sent.
 */
#include "platform/Connectivity.h"

#include <ifaddrs.h>
#include <net/if.h>

namespace norvane {
namespace {

bool HasConnectedInterface() {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) {
        // A list that cannot be read counts as not connected.
        return false;
    }
    bool connected = false;
    for (const ifaddrs* entry = list; entry != nullptr && !connected; entry = entry->ifa_next) {
        const unsigned flags = entry->ifa_flags;
        const bool usable = (flags & IFF_UP) && (flags & IFF_RUNNING) && !(flags & IFF_LOOPBACK);
        // getifaddrs gives one entry per address, and `ifa_addr` may be null, so that is tested
        // first.
        const bool hasAddress = entry->ifa_addr != nullptr &&
                                (entry->ifa_addr->sa_family == AF_INET || entry->ifa_addr->sa_family == AF_INET6);
        connected = usable && hasAddress;
    }
    freeifaddrs(list);
    return connected;
}

} // namespace

bool IsInternetConnected() {
    return HasConnectedInterface();
}

} // namespace norvane

#include "support/TestNamespace.h"

#include "platform/WindowsText.h"

#include <winsock2.h>
#include <ws2tcpip.h>

#include <iphlpapi.h>

#include <cstdlib>
#include <set>
#include <string>
#include <vector>

namespace norvane::test {
namespace {

// The adapters Windows shows; under Wine, the host interfaces of the namespace its server runs in.
std::set<std::string> AdapterNames() {
    ULONG size = 16 * 1024;
    std::vector<unsigned char> buffer(size);
    // Any error, including a list too long for the 16 KB buffer, becomes an empty set, and the
    // caller then fails the test.
    if (GetAdaptersAddresses(AF_UNSPEC, 0, nullptr, reinterpret_cast<IP_ADAPTER_ADDRESSES*>(buffer.data()), &size) !=
        NO_ERROR) {
        return {};
    }
    std::set<std::string> names;
    // The entries and the strings they point to lie inside buffer, so it must live until the names
    // have been copied out.
    for (auto* adapter = reinterpret_cast<const IP_ADAPTER_ADDRESSES*>(buffer.data()); adapter != nullptr;
         adapter = adapter->Next) {
        names.insert(Utf8FromWide(adapter->FriendlyName));
    }
    return names;
}

} // namespace

void RequireTestNamespace() {
    const char* flag = std::getenv("NORVANE_IN_TEST_NETNS");
    if (flag == nullptr || std::string(flag) != "1") {
        FAIL() << "This test sends packets and must run inside its own network namespace: "
                  "run it through tests/harness/netns-run.sh (as root), as CTest does. Nothing was sent.";
    }
    const std::set<std::string> allowed = {"lo", "v0", "v1"};
    const std::set<std::string> present = AdapterNames();
    std::string unexpected;
    for (const auto& name : present) {
        if (allowed.count(name) == 0) {
            unexpected += " " + name;
        }
    }
    if (present.empty() || !unexpected.empty()) {
        FAIL() << "NORVANE_IN_TEST_NETNS is set, but the network adapters are not those of the test namespace "
                  "(adapters besides lo, v0, v1:"
               << (present.empty() ? std::string(" none listed") : unexpected) << "). Nothing was sent.";
    }
}

} // namespace norvane::test

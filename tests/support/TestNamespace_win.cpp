#include "support/TestNamespaceCalls.h"

#include "platform/WindowsText.h"

#include <winsock2.h>
#include <ws2tcpip.h>

#include <iphlpapi.h>

#include <vector>

namespace norvane::test::namespace_calls {

const char* const kNotTheTestNamespace = "the network adapters are not those of the test namespace (adapters";
const char* const kNoneListed = " none listed";

// The adapters Windows shows; under Wine, the host interfaces of the namespace its server runs in.
std::set<std::string> InterfaceNames() {
    ULONG size = 16 * 1024;
    std::vector<unsigned char> buffer(size);
    if (GetAdaptersAddresses(AF_UNSPEC, 0, nullptr, reinterpret_cast<IP_ADAPTER_ADDRESSES*>(buffer.data()), &size) !=
        NO_ERROR) {
        return {};
    }
    std::set<std::string> names;
    for (auto* adapter = reinterpret_cast<const IP_ADAPTER_ADDRESSES*>(buffer.data()); adapter != nullptr;
         adapter = adapter->Next) {
        names.insert(Utf8FromWide(adapter->FriendlyName));
    }
    return names;
}

} // namespace norvane::test::namespace_calls

/*
 * Finds a network adapter by name in the list Windows returns and gives back its IPv4 and IPv6
 * interface indexes; the first match wins.
 */
#include "platform/NetworkAdapter.h"

#include "platform/WindowsText.h"

#include <winsock2.h>
#include <ws2tcpip.h>

#include <iphlpapi.h>

#include <string>
#include <vector>

namespace norvane {
namespace {

// The typed text goes by its length and `name` up to its terminator (-1). The comparison is
// ordinal, so the user's language does not change the result.
bool SameName(const std::wstring& typed, const wchar_t* name) {
    return name != nullptr &&
           CompareStringOrdinal(typed.c_str(), static_cast<int>(typed.size()), name, -1, TRUE) == CSTR_EQUAL;
}

bool SameName(const std::wstring& typed, const char* name) {
    return name != nullptr && SameName(typed, WideFromUtf8(name).c_str());
}

} // namespace

std::optional<NetworkAdapter> FindNetworkAdapter(std::string_view utf8Name) {
    const std::wstring typed = WideFromUtf8(utf8Name);
    if (typed.empty()) {
        return std::nullopt;
    }
    constexpr ULONG kFlags = GAA_FLAG_SKIP_ANYCAST | GAA_FLAG_SKIP_MULTICAST | GAA_FLAG_SKIP_DNS_SERVER;
    // The list can grow between the call that sizes it and the one that fills it.
    ULONG size = 16 * 1024;
    std::vector<unsigned char> buffer;
    ULONG status = ERROR_BUFFER_OVERFLOW;
    // A call that finds the buffer too small stores the needed size in `size`, and the next pass
    // grows the buffer to it. After four failures the search gives up, so a list that keeps
    // growing cannot hold it.
    for (int attempt = 0; attempt < 4 && status == ERROR_BUFFER_OVERFLOW; ++attempt) {
        buffer.resize(size);
        status = GetAdaptersAddresses(AF_UNSPEC, kFlags, nullptr,
                                      reinterpret_cast<IP_ADAPTER_ADDRESSES*>(buffer.data()), &size);
    }
    if (status != NO_ERROR) {
        return std::nullopt;
    }
    for (auto* adapter = reinterpret_cast<const IP_ADAPTER_ADDRESSES*>(buffer.data()); adapter != nullptr;
         adapter = adapter->Next) {
        if (SameName(typed, adapter->FriendlyName) || SameName(typed, adapter->AdapterName)) {
            return NetworkAdapter{adapter->IfIndex, adapter->Ipv6IfIndex};
        }
    }
    return std::nullopt;
}

} // namespace norvane

/*
 * Opens libcurl on first use, resolves the few functions needed and initialises the library before
 * anyone gets the table.
 */
#include "platform/CurlLibrary.h"

#include <dlfcn.h>

#include <optional>

namespace norvane {
namespace {

// `Function` is deduced from the table's field, so the symbol is cast to the type declared there.
template <typename Function> bool Resolve(void* library, const char* name, Function& function) {
    function = reinterpret_cast<Function>(::dlsym(library, name));
    return function != nullptr;
}

std::optional<CurlLibrary> Load() {
    // The soname the headers were written for; the library stays loaded until the program ends.
    void* library = ::dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
        return std::nullopt;
    }
    CurlLibrary curl;
    const bool resolved = Resolve(library, "curl_global_init", curl.globalInit) &&
                          Resolve(library, "curl_easy_init", curl.easyInit) &&
                          Resolve(library, "curl_easy_setopt", curl.easySetopt) &&
                          Resolve(library, "curl_easy_perform", curl.easyPerform) &&
                          Resolve(library, "curl_easy_getinfo", curl.easyGetinfo) &&
                          Resolve(library, "curl_easy_cleanup", curl.easyCleanup);
    // The `&&` chain stops at the first missing symbol, so `globalInit` is called only when all
    // were found.
    if (!resolved || curl.globalInit(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
        return std::nullopt;
    }
    return curl;
}

} // namespace

const CurlLibrary* Curl() {
    // Initialised once, even with several threads calling, so curl_global_init runs at most once
    // from here; a failure is remembered too.
    static const std::optional<CurlLibrary> loaded = Load();
    return loaded ? &*loaded : nullptr;
}

} // namespace norvane

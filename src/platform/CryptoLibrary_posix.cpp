/*
 * Opens libcrypto on first use and fills a table with its functions, taking each name from the
 * NORVANE_CRYPTO_FUNCTIONS list. The table is complete or not given out at all, so callers test
 * one pointer and no single function.
 */
#include "platform/CryptoLibrary.h"

#include <openssl/opensslv.h>

#include <dlfcn.h>

#include <optional>

namespace norvane {
namespace {

static_assert(OPENSSL_VERSION_MAJOR == 3, "the soname below is that of the headers' major version");

std::optional<CryptoLibrary> Load() {
    // The soname the headers were written for; the library stays loaded until the program ends.
    void* library = ::dlopen("libcrypto.so.3", RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
        return std::nullopt;
    }
    CryptoLibrary crypto;
    bool resolved = true;
#define NORVANE_CRYPTO_RESOLVE(name)                                                                                   \
    crypto.name = reinterpret_cast<decltype(crypto.name)>(::dlsym(library, #name));                                    \
    resolved = resolved && crypto.name != nullptr;
    NORVANE_CRYPTO_FUNCTIONS(NORVANE_CRYPTO_RESOLVE)
#undef NORVANE_CRYPTO_RESOLVE
    if (!resolved) {
        return std::nullopt;
    }
    return crypto;
}

} // namespace

const CryptoLibrary* Crypto() {
    // A static local is initialised once even when threads race here. A failure is kept as well:
    // later calls do not try again.
    static const std::optional<CryptoLibrary> loaded = Load();
    return loaded ? &*loaded : nullptr;
}

} // namespace norvane

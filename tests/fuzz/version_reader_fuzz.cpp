/*
 * Runs ReadProductVersion on arbitrary bytes, which it must survive, whatever it returns.
 */
#include "platform/ExecutableVersion.h"

#include <cstdint>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    (void)norvane::ReadProductVersion(std::span<const std::uint8_t>(data, size));
    return 0;
}

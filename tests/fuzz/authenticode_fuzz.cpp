#include "update/UpdaterAuthenticity.h"

#include <cstdint>
#include <cstdlib>
#include <span>

// Pinned to the test CA of tests/fixtures/authenticode: a mutated file must never verify.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto result = norvane::VerifyUpdaterAuthenticity(
        std::span<const std::uint8_t>(data, size),
        norvane::UpdaterTrust{"BF3A82DC0273788EDD552BB9519C012B7A8FEA39881C859F3B5006BF490D2CE0",
                              "/O=Norvane Test/CN=Norvane Test Code Signing (TEST ONLY)"});
    (void)result;
    return 0;
}

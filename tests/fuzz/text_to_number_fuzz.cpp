#include "common/Error.h"
#include "common/TextRoutines.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

// TextToNumber either reads a finite number or raises ConversionError; it never crashes.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    try {
        const long double value = norvane::TextToNumber(text);
        if (std::isnan(value)) {
            std::abort();
        }
        (void)norvane::FormatNumber(value, " ", ",");
    } catch (const norvane::ConversionError&) {
    }
    return 0;
}

#include "common/CurrentError.h"

#include "common/CodePage.h"
#include "common/Error.h"

#include <exception>

namespace norvane {

// Our errors carry Windows-1250 text; the C++ library's own carry the system's text, with any path
// in its native bytes (UTF-8 here), so they are converted like paths.
std::string CurrentErrorText() {
    try {
        throw;
    } catch (const Error& error) {
        return error.what();
    } catch (const std::exception& error) {
        return cp1250::FromUtf8(error.what());
    } catch (...) {
        return "Unknown error";
    }
}

} // namespace norvane

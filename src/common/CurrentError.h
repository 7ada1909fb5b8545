#pragma once

#include <string>

namespace norvane {

// The text of the error being handled, for the general error handler's catch block: Windows-1250.
[[nodiscard]] std::string CurrentErrorText();

} // namespace norvane

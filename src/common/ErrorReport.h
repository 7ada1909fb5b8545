#pragma once

#include <string>
#include <string_view>

namespace norvane {

// The program's standard error report of `code` ("#00001") with `detail` (may be empty), as an
// error box shows it; Windows-1250.
[[nodiscard]] std::string ErrorReportText(std::string_view code, std::string_view detail);

} // namespace norvane

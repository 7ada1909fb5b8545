#pragma once

#include <string>
#include <string_view>

namespace norvane {

// The notice that the downloaded updater failed its authenticity check and was not started.
[[nodiscard]] std::string UpdaterNotVerifiedText();
void ShowUpdaterNotVerified(std::string_view caption);

} // namespace norvane

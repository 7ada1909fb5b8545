#pragma once

#include <string>
#include <string_view>

namespace norvane {

// Server addresses; `base` is the update server's base address, ending with "/".
[[nodiscard]] std::string ProgramCatalogueAddress(std::string_view base, std::string_view updateKey);
// The file key (Windows-1250) goes in percent-encoded: "nv 12" is requested as "nv%2012.inst".
[[nodiscard]] std::string VersionFileAddress(std::string_view base, std::string_view updateKey,
                                             std::string_view fileKey);
[[nodiscard]] std::string UpdaterCatalogueAddress(std::string_view base);
[[nodiscard]] std::string UpdaterAddress(std::string_view base, std::string_view updaterNameLine);

// The prefix of `notificationLine` up to the "=" of its first "=http://", then the part after its
// last "/", "\" or ":".
[[nodiscard]] std::string NotificationAddress(std::string_view notificationLine);

// Only http and https addresses are requested or handed to the shell.
[[nodiscard]] bool IsWebAddress(std::string_view address);

} // namespace norvane

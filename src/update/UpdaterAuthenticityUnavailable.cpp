#include "update/UpdaterAuthenticity.h"

#include "common/MakerSettings.h"

namespace norvane {

// Until the Windows signature check is in place, no updater passes there: nothing unchecked starts.
UpdaterTrust MakerUpdaterTrust() {
    return {Maker().updaterCertSha256, Maker().updaterSignerSubject};
}

AuthenticityResult VerifyUpdaterAuthenticity(std::span<const std::uint8_t>, const UpdaterTrust&) {
    return {false, "no signature check on this system"};
}

AuthenticityResult VerifyUpdaterAuthenticity(const std::filesystem::path&, const UpdaterTrust&) {
    return {false, "no signature check on this system"};
}

AuthenticityResult VerifyUpdaterAuthenticity(const std::filesystem::path& exe, std::string_view pinnedSha256Hex) {
    return VerifyUpdaterAuthenticity(exe, UpdaterTrust{std::string(pinnedSha256Hex), {}});
}

} // namespace norvane

#pragma once

#include <string>

namespace norvane {

// The maker's fixed values. The shipped program uses those it was built with; tests and demos
// put their own in place (an update server on 127.0.0.1, a test signing certificate).
struct MakerSettings {
    std::string supportEmail;
    std::string webSite;
    std::string copyright;
    std::string updateBaseUrl;     // ends with "/"
    std::string updaterCertSha256; // hex fingerprint of the certificate that signs the updater
};

[[nodiscard]] MakerSettings BuiltInMakerSettings();
[[nodiscard]] const MakerSettings& Maker();
void SetMaker(MakerSettings settings);

} // namespace norvane

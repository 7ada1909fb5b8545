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
    std::string updaterCertSha256; // hex SHA-256 of the certificate or public key the updater's signature needs
    std::string
        updaterSignerSubject; // the maker's subject in its signing certificate, UTF-8; needed when that pin is a CA's
};

[[nodiscard]] MakerSettings BuiltInMakerSettings();
[[nodiscard]] const MakerSettings& Maker();
void SetMaker(MakerSettings settings);

} // namespace norvane

#include "common/MakerSettings.h"

#include "MakerSettingsBuild.h"
#include "common/CodePage.h"

namespace norvane {
namespace {

MakerSettings& Current() {
    static MakerSettings settings = BuiltInMakerSettings();
    return settings;
}

} // namespace

MakerSettings BuiltInMakerSettings() {
    // Build settings are UTF-8 like every CMake text; the program speaks Windows-1250.
    return {cp1250::FromUtf8(build::kSupportEmail),
            cp1250::FromUtf8(build::kWebSite),
            cp1250::FromUtf8(build::kCopyright),
            build::kUpdateBaseUrl,
            build::kUpdaterCertSha256,
            build::kUpdaterSignerSubject};
}

const MakerSettings& Maker() {
    return Current();
}

void SetMaker(MakerSettings settings) {
    Current() = std::move(settings);
}

} // namespace norvane

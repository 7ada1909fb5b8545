/*
 * Gathers the real system services into one set; the time limits keep their defaults and
 * beforeUpdaterStart stays empty, so it must be tested before a call.
 */
#include "update/UpdateServices.h"

#include "platform/Connectivity.h"

namespace norvane {

UpdateServices SystemUpdateServices() {
    UpdateServices services;
    services.maker = BuiltInMakerSettings();
    services.fetch = [](std::string_view url, const std::filesystem::path& target, const TransferOptions& options) {
        return FetchUrlToFile(url, target, options);
    };
    services.isConnected = IsInternetConnected;
    services.clock = TickCount;
    return services;
}

} // namespace norvane

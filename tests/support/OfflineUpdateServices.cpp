/*
 * Takes the system update services and overrides two things: the maker's base URL and the
 * connectivity check, which answers false.
 */
#include "support/OfflineUpdateServices.h"

namespace norvane::test {

UpdateServices OfflineUpdateServices() {
    UpdateServices services = SystemUpdateServices();
    services.maker.updateBaseUrl = "http://127.0.0.1:9/";
    services.isConnected = [] { return false; };
    return services;
}

} // namespace norvane::test

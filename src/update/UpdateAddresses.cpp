#include "update/UpdateAddresses.h"

#include <algorithm>
#include <cctype>

namespace norvane {
namespace {

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
           });
}

std::string Join(std::initializer_list<std::string_view> parts) {
    std::string text;
    for (std::string_view part : parts) {
        text += part;
    }
    return text;
}

} // namespace

std::string ProgramCatalogueAddress(std::string_view base, std::string_view updateKey) {
    return Join({base, "download/", updateKey, "/index.inst"});
}

std::string VersionFileAddress(std::string_view base, std::string_view updateKey, std::string_view fileKey) {
    return Join({base, "download/", updateKey, "/", fileKey, ".inst"});
}

std::string UpdaterCatalogueAddress(std::string_view base) {
    return Join({base, "download/velnorupd/index.inst"});
}

std::string UpdaterAddress(std::string_view base, std::string_view updaterNameLine) {
    return Join({base, "download/velnorupd/VelnorUPD", updaterNameLine, ".exe"});
}

std::string NotificationAddress(std::string_view notificationLine) {
    const auto marker = notificationLine.find("=http://");
    const std::string_view prefix =
        marker == std::string_view::npos ? std::string_view{} : notificationLine.substr(0, marker + 1);
    const auto lastSeparator = notificationLine.find_last_of("/\\:");
    const std::string_view fileName =
        lastSeparator == std::string_view::npos ? notificationLine : notificationLine.substr(lastSeparator + 1);
    return Join({prefix, fileName});
}

bool IsWebAddress(std::string_view address) {
    for (std::string_view scheme : {std::string_view("http://"), std::string_view("https://")}) {
        if (StartsWithNoCase(address, scheme) && address.size() > scheme.size()) {
            return true;
        }
    }
    return false;
}

} // namespace norvane

/*
 * Composes the update server's addresses from a base and catalogue texts, and tests whether an
 * address is a web address. The composing functions only join text and check nothing, so a caller
 * has to pass their result to IsWebAddress itself. Of the parts joined, only the file key is
 * percent-encoded.
 */
#include "update/UpdateAddresses.h"

#include "common/CodePage.h"

#include <algorithm>
#include <cctype>

namespace norvane {
namespace {

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    // The length is compared first, since std::equal would otherwise read past the end of a
    // shorter text.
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

// A path segment as an address holds it: characters beyond ASCII as UTF-8, and every byte other
// than a letter, a digit or -._~ percent-encoded.
std::string PathSegment(std::string_view cp1250Text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (const char c : cp1250::ToUtf8(cp1250Text)) {
        const auto byte = static_cast<unsigned char>(c);
        const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                                c == '-' || c == '.' || c == '_' || c == '~';
        // Explicit ranges keep the result independent of the locale. A space becomes "%20", and
        // "č", two bytes in UTF-8, becomes "%C4%8D".
        if (unreserved) {
            out += c;
        } else {
            out += '%';
            out += kHex[byte >> 4];
            out += kHex[byte & 0x0F];
        }
    }
    return out;
}

} // namespace

std::string ProgramCatalogueAddress(std::string_view base, std::string_view updateKey) {
    return Join({base, "download/", updateKey, "/index.inst"});
}

std::string VersionFileAddress(std::string_view base, std::string_view updateKey, std::string_view fileKey) {
    // An encoded "/" is "%2F", so the key stays a single path segment. The temporary string lives
    // until the full expression ends, which keeps Join's view of it valid.
    return Join({base, "download/", updateKey, "/", PathSegment(fileKey), ".inst"});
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

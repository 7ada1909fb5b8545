/*
 * Formats the product version of an executable as short text, or gives an empty text when none can
 * be read.
 */
#include "common/VersionText.h"

#include "platform/ExecutableVersion.h"

#include <cstdio>

namespace norvane {

std::string FileVersionText(const std::filesystem::path& path, bool withBuild) {
    const auto version = ReadProductVersion(path);
    if (!version) {
        return {};
    }
    // Each half holds two numbers, the second in its low 16 bits. Minor and release print with no
    // dot between them, so 1, 2, 3 and 45 read "1.23 (build 45)".
    const unsigned major = version->mostSignificant >> 16, minor = version->mostSignificant & 0xFFFF;
    const unsigned release = version->leastSignificant >> 16, build = version->leastSignificant & 0xFFFF;
    char text[64];
    if (withBuild) {
        std::snprintf(text, sizeof text, "%u.%01u%01u (build %01u)", major, minor, release, build);
    } else {
        std::snprintf(text, sizeof text, "%u.%01u%01u", major, minor, release);
    }
    return text;
}

} // namespace norvane

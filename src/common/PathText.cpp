#include "common/PathText.h"

#include "common/CodePage.h"

#include <string_view>

namespace norvane {
namespace {

// The path's characters as UTF-8: native bytes on POSIX systems, converted from UTF-16 on Windows.
std::string Utf8Of(const std::filesystem::path& path) {
    const std::u8string utf8 = path.u8string();
    return {reinterpret_cast<const char*>(utf8.data()), utf8.size()};
}

} // namespace

std::string PathText(const std::filesystem::path& path) {
    return cp1250::FromUtf8(Utf8Of(path));
}

std::optional<std::string> PathTextExact(const std::filesystem::path& path) {
    const std::string utf8 = Utf8Of(path);
    if (!cp1250::CanEncodeUtf8(utf8)) {
        return std::nullopt;
    }
    return cp1250::FromUtf8(utf8);
}

} // namespace norvane

#include "common/PathText.h"

#include "common/CodePage.h"
#include "platform/NativeText.h"

namespace norvane {

// Through the program's own code-page table on every system, so that a path reads alike in every
// message: no best-fit letter stands in for one the code page lacks, as WideCharToMultiByte would put.
std::string PathText(const std::filesystem::path& path) {
    return cp1250::FromUtf8(PathUtf8(path));
}

std::optional<std::string> PathTextExact(const std::filesystem::path& path) {
    const std::string utf8 = PathUtf8(path);
    if (!cp1250::CanEncodeUtf8(utf8)) {
        return std::nullopt;
    }
    return cp1250::FromUtf8(utf8);
}

} // namespace norvane

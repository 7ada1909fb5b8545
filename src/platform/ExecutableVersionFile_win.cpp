/*
 * Answers ReadProductVersion for a path through the Windows version functions: it fetches the
 * file's version block, looks up the root entry in it, and gives nothing as soon as a step fails.
 */
#include "platform/ExecutableVersion.h"

#include <windows.h>

#include <vector>

namespace norvane {

// The system's version interface reads what Explorer shows: the fixed part of the version resource.
std::optional<ProductVersion> ReadProductVersion(const std::filesystem::path& path) {
    const std::wstring& file = path.native();
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeW(file.c_str(), &ignored);
    if (size == 0) {
        return std::nullopt;
    }
    // VerQueryValueW returns a pointer into this buffer, so info has to live as long as fixed is
    // used.
    std::vector<unsigned char> info(size);
    if (!GetFileVersionInfoW(file.c_str(), 0, size, info.data())) {
        return std::nullopt;
    }
    void* fixed = nullptr;
    UINT length = 0;
    if (!VerQueryValueW(info.data(), L"\\", &fixed, &length) || fixed == nullptr || length < sizeof(VS_FIXEDFILEINFO)) {
        return std::nullopt;
    }
    const auto* version = static_cast<const VS_FIXEDFILEINFO*>(fixed);
    if (version->dwSignature != 0xFEEF04BD) {
        return std::nullopt;
    }
    return ProductVersion{version->dwProductVersionMS, version->dwProductVersionLS};
}

} // namespace norvane

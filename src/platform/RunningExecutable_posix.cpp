#include "platform/RunningExecutable.h"

#include <system_error>

namespace norvane {

std::filesystem::path RunningExecutablePath() {
    // The kernel's link names the file that was started, not the name it was started by.
    std::error_code error;
    std::filesystem::path path = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error || !path.is_absolute()) {
        return {};
    }
    return path;
}

} // namespace norvane

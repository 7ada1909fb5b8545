#include "platform/SystemError.h"

#include <cerrno>
#include <cstring>

namespace norvane {

std::string SystemErrorText(int error) {
    return std::strerror(error);
}

int LastSystemError() {
    return errno;
}

} // namespace norvane

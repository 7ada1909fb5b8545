#pragma once

#include <functional>
#include <string>

namespace norvane {

// The seam for tests: while a handler is set, it answers every message box instead of the user.
struct MessageBoxRequest {
    std::string message;
    std::string caption;
    unsigned flags = 0;
};
using MessageBoxHandler = std::function<int(const MessageBoxRequest& request)>;
void SetMessageBoxHandler(MessageBoxHandler handler);
// The handler set now; empty while the user answers.
[[nodiscard]] const MessageBoxHandler& MessageBoxAnswerer();

} // namespace norvane

#pragma once

#include <string>
#include <vector>

namespace norvane::test {

// Takes the place of the shell's "open" while it lives: keeps every address and file, in order, that
// ShellOpen() or ShellOpenFile() would have handed to the system.
class ShellOpenRecorder final {
public:
    ShellOpenRecorder();
    ~ShellOpenRecorder();
    ShellOpenRecorder(const ShellOpenRecorder&) = delete;
    ShellOpenRecorder& operator=(const ShellOpenRecorder&) = delete;

    [[nodiscard]] const std::vector<std::string>& Opened() const { return m_opened; }

private:
    std::vector<std::string> m_opened;
};

} // namespace norvane::test

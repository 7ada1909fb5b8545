#pragma once

#include <functional>
#include <string>
#include <string_view>

class QWidget;

namespace norvane {

// Opens a file, a program or an address with the system's default handler (the shell's "open"),
// with `owner` as the parent of anything the request shows. The result is not examined.
void ShellOpen(std::string_view target, QWidget* owner = nullptr);

// The seam for tests: while set, every ShellOpen() goes to this handler instead of the system.
using ShellOpenHandler = std::function<void(const std::string& target, QWidget* owner)>;
void SetShellOpenHandler(ShellOpenHandler handler);

} // namespace norvane

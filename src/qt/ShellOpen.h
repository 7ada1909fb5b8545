#pragma once

#include <functional>
#include <string>
#include <string_view>

class QWidget;

namespace norvane {

// Opens an address or a file named by Windows-1250 text with the system's default handler (the
// shell's "open"), with `owner` as the parent of anything the request shows. Nothing is ever run
// as a program of its own. The result is not examined.
void ShellOpen(std::string_view target, QWidget* owner = nullptr);

// The seam for tests: while set, every ShellOpen() goes to the handler instead of the system.
using ShellOpenHandler = std::function<void(const std::string& target, QWidget* owner)>;
void SetShellOpenHandler(ShellOpenHandler handler);

} // namespace norvane

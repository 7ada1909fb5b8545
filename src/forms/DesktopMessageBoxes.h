#pragma once

#include "common/ErrorReport.h"
#include "common/MessageBoxFlags.h"
#include "forms/MessageBoxSeam.h"

#include <string>
#include <string_view>

namespace norvane {

// The toolkit's own modal box, which each front end defines. Texts are Windows-1250, "\r" a line
// break; `flags` are mb:: values. Returns mb::IdOk, mb::IdYes or mb::IdNo.
int ShowToolkitMessageBox(std::string_view message, std::string_view caption, unsigned flags);

// The program's message boxes: the toolkit's box, or the test's answer while a handler is set. Inline,
// so that they link into each front end beside its box.
inline int ShowMessageBox(std::string_view message, std::string_view caption, unsigned flags) {
    if (const auto& handler = MessageBoxAnswerer()) {
        return handler({std::string(message), std::string(caption), flags});
    }
    return ShowToolkitMessageBox(message, caption, flags);
}

inline void ShowErrorBox(std::string_view message, std::string_view caption) {
    ShowMessageBox(message, caption, mb::IconError);
}

inline void ShowErrorReport(std::string_view code, std::string_view detail, std::string_view caption) {
    ShowMessageBox(ErrorReportText(code, detail), caption, mb::IconError);
}

} // namespace norvane

#pragma once

#include "common/MessageBoxFlags.h"

#include <string_view>

namespace norvane {

// A window's modal message boxes, owned by the program's active window.
class MessageBoxView {
public:
    virtual ~MessageBoxView() = default;

    // Texts are Windows-1250, "\r" a line break; `flags` are mb:: values. Returns mb::IdOk,
    // mb::IdYes or mb::IdNo; Escape and the close box answer mb::IdNo in a Yes/No box.
    virtual int ShowMessageBox(std::string_view message, std::string_view caption, unsigned flags) = 0;

protected:
    MessageBoxView() = default;
    MessageBoxView(const MessageBoxView&) = default;
    MessageBoxView& operator=(const MessageBoxView&) = default;
};

} // namespace norvane

#pragma once

#include "forms/WindowGeometry.h"

#include <functional>
#include <string_view>

namespace norvane {

// A modal dialog that lives from the program's start to its end and is refilled at every opening.
class DialogView {
public:
    virtual ~DialogView() = default;

    // Windows-1250.
    virtual void SetCaption(std::string_view caption) = 0;
    // Places the dialog's outer rectangle where `place` puts it for its outer size; again should
    // that size turn out other than assumed once the dialog is on screen.
    virtual void PlaceBy(std::function<WindowPoint(WindowSize outer)> place) = 0;
    // Shows the dialog modally; returns once it has closed.
    virtual void ShowModal() = 0;
    virtual void Close() = 0;

protected:
    DialogView() = default;
    DialogView(const DialogView&) = default;
    DialogView& operator=(const DialogView&) = default;
};

} // namespace norvane

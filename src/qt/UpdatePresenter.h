#pragma once

#include "forms/UpdateDesktop.h"

class QWidget;

namespace norvane {

// The update service on the Qt desktop: message boxes, the download's progress panel on the owner
// window, the shell's "open" and the program's end.
class UpdatePresenter final : public DesktopUpdateUi {
public:
    // `owner` shows the progress panel; it may go away before the presenter does.
    explicit UpdatePresenter(QWidget* owner);
};

} // namespace norvane

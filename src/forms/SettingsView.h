#pragma once

#include "forms/DialogView.h"

namespace norvane {

// The Settings dialog: a tick for each option of the settings file.
class SettingsView : public DialogView {
public:
    virtual void SetTicks(bool checkUpdOnRun, bool rememberPosSize) = 0;
    [[nodiscard]] virtual bool CheckUpdOnRunTicked() const = 0;   // ChBCheckUpdOnRup
    [[nodiscard]] virtual bool RememberPosSizeTicked() const = 0; // ChBRememberPosSize
};

} // namespace norvane

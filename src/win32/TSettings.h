#pragma once

#include "forms/SettingsForm.h"
#include "forms/SettingsView.h"
#include "win32/ModalDialog.h"

namespace norvane {

// The Settings dialog: the two start-up options, written by "Save changes".
class TSettings final : public ModalDialog, public SettingsView {
public:
    explicit TSettings(HWND owner);
    ~TSettings() override;
    TSettings(const TSettings&) = delete;
    TSettings& operator=(const TSettings&) = delete;

    [[nodiscard]] SettingsForm& Form() { return m_form; }

    // Both bases declare these functions, so each override forwards to the window's version. The
    // qualified name matters: a plain Close() here would call itself without end.
    void SetCaption(std::string_view caption) override { ModalDialog::SetCaption(caption); }
    void PlaceBy(std::function<WindowPoint(WindowSize outer)> place) override { ModalDialog::PlaceBy(place); }
    void ShowModal() override { ModalDialog::ShowModal(); }
    void Close() override { ModalDialog::Close(); }

    void SetTicks(bool checkUpdOnRun, bool rememberPosSize) override;
    [[nodiscard]] bool CheckUpdOnRunTicked() const override;
    [[nodiscard]] bool RememberPosSizeTicked() const override;

protected:
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    // Built from *this before the constructor creates the window.
    SettingsForm m_form;
};

} // namespace norvane

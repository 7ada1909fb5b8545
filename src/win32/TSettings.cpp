#include "win32/TSettings.h"

#include "win32/ControlIds.h"
#include "win32/RunCommand.h"

namespace norvane {

TSettings::TSettings(HWND owner) : m_form(*this) {
    CreateDialogWindow(L"NorvaneTSettings", L"Settings", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 0,
                       {kDesignWidth, kDesignHeight}, DesignSize::Outer, owner);
    const HWND dialog = Handle();
    AddControl(dialog, L"BUTTON", L"Skontrolovať update pri zapnutí programu (môže spomalit štart programu)",
               BS_AUTOCHECKBOX | WS_TABSTOP, 0, id::ChBCheckUpdOnRup, {24, 24, 369, 17}, kLeftTop, {}, true);
    AddControl(dialog, L"BUTTON", L"Zapamätať si pozíciu a veľkosť okna", BS_AUTOCHECKBOX | WS_TABSTOP, 0,
               id::ChBRememberPosSize, {24, 56, 369, 17}, kLeftTop, {}, true);
    AddButton(dialog, L"Save changes", id::SettingsBitBtn1, {266, 115, 137, 38}, Anchor::Right | Anchor::Bottom,
              SIID_DRIVEFIXED, true);
    Relayout();
}

TSettings::~TSettings() {
    DestroyNative();
}

void TSettings::SetTicks(bool checkUpdOnRun, bool rememberPosSize) {
    CheckDlgButton(Handle(), id::ChBCheckUpdOnRup, checkUpdOnRun ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(Handle(), id::ChBRememberPosSize, rememberPosSize ? BST_CHECKED : BST_UNCHECKED);
}

bool TSettings::CheckUpdOnRunTicked() const {
    return IsDlgButtonChecked(Handle(), id::ChBCheckUpdOnRup) == BST_CHECKED;
}

bool TSettings::RememberPosSizeTicked() const {
    return IsDlgButtonChecked(Handle(), id::ChBRememberPosSize) == BST_CHECKED;
}

LRESULT TSettings::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_COMMAND && LOWORD(wParam) == id::SettingsBitBtn1 && HIWORD(wParam) == BN_CLICKED) {
        RunCommand([this] { m_form.BitBtn1Click(); });
        return 0;
    }
    return ModalDialog::HandleMessage(message, wParam, lParam);
}

} // namespace norvane

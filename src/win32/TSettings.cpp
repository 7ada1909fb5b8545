#include "win32/TSettings.h"

#include "forms/SettingsDesign.h"
#include "win32/ControlIds.h"
#include "win32/RunCommand.h"
#include "win32/WideText.h"

#include <string>

namespace norvane {

TSettings::TSettings(HWND owner) : m_form(*this) {
    CreateDialogWindow(L"NorvaneTSettings", L"Settings", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 0,
                       {kSettingsOuter.width, kSettingsOuter.height}, DesignSize::Outer, owner);
    const HWND dialog = Handle();
    for (const ControlDesign& design : kSettingsControls) {
        const std::wstring caption = WideFromCp1250(design.caption);
        const int control = id::Settings(design.name);
        if (design.kind == ControlKind::CheckBox) {
            AddControl(dialog, L"BUTTON", caption.c_str(), BS_AUTOCHECKBOX | WS_TABSTOP, 0, control,
                       ToDesignRect(design.rect), design.anchors, {}, true);
        } else {
            AddButton(dialog, caption.c_str(), control, ToDesignRect(design.rect), design.anchors, SIID_DRIVEFIXED,
                      design.handCursor);
        }
    }
    Relayout();
}

TSettings::~TSettings() {
    // Done here, while m_form and this class's HandleMessage still exist; both are gone once the
    // base destructor runs.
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
    // The high word tells a click from the button's other notifications, which go on to the base
    // class.
    if (message == WM_COMMAND && LOWORD(wParam) == id::SettingsBitBtn1 && HIWORD(wParam) == BN_CLICKED) {
        RunCommand([this] { m_form.BitBtn1Click(); });
        return 0;
    }
    return ModalDialog::HandleMessage(message, wParam, lParam);
}

} // namespace norvane

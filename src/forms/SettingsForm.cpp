/*
 * Fills the Settings dialog from the settings file at each opening and writes both ticks back on
 * saving, with the path kept in between.
 */
#include "forms/SettingsForm.h"

#include "forms/DialogPlacement.h"
#include "forms/SettingsView.h"
#include "store/SettingsFile.h"

#include <string>

namespace norvane {

SettingsForm::SettingsForm(SettingsView& view) : m_view(view) {}

void SettingsForm::Open(std::string_view programName, const std::filesystem::path& settingsFile,
                        const WindowRect& main) {
    m_view.SetCaption(std::string(programName) + " - Settings");
    const SettingsFile file(settingsFile);
    const bool checkUpdOnRun = file.ReadCheckUpdOnRun();
    m_view.SetTicks(checkUpdOnRun, file.ReadRememberPosSize());
    // BitBtn1Click takes no path, so it writes to the one stored here; this has to precede
    // ShowModal, during which the button can be pressed.
    m_file = settingsFile;
    m_view.PlaceBy([main](WindowSize outer) { return CentredOver(main, outer); });
    m_view.ShowModal();
}

void SettingsForm::BitBtn1Click() {
    // A file that cannot be written leaves the dialog open with its ticks.
    SettingsFile(m_file).WriteOptions(m_view.CheckUpdOnRunTicked(), m_view.RememberPosSizeTicked());
    m_view.Close();
}

} // namespace norvane

#pragma once

#include "forms/WindowGeometry.h"

#include <filesystem>
#include <string_view>

namespace norvane {

class SettingsView;

// What the Settings dialog does: the two start-up options of the settings file, shown at every
// opening and written at once by "Save changes".
class SettingsForm final {
public:
    explicit SettingsForm(SettingsView& view);

    // The main window's "Settings": fills the dialog from `settingsFile`, centres it over `main`
    // and shows it modally.
    void Open(std::string_view programName, const std::filesystem::path& settingsFile, const WindowRect& main);

    void BitBtn1Click(); // "Save changes": writes both options and closes the dialog

private:
    SettingsView& m_view;
    std::filesystem::path m_file; // the opening's
};

} // namespace norvane

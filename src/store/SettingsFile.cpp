/*
 * Keeps two options and the main window's placement in an INI file and holds nothing in memory but
 * the path. A read loads the file and falls back to a default for a key that is absent. A write
 * loads the file, changes its own keys and saves the whole.
 */
#include "store/SettingsFile.h"

#include "store/IniFile.h"

namespace norvane {
namespace {

[[nodiscard]] IniFile Load(const std::filesystem::path& file) {
    return IniFile::Load(file, DataFileKind::Settings);
}

constexpr std::string_view kMain = "Main";
constexpr std::string_view kCheckUpdOnRun = "CheckUpdOnRun";
constexpr std::string_view kRememberPosSize = "RememberPosSize";
constexpr std::string_view kForm = "Form";
constexpr std::string_view kTop = "top";
constexpr std::string_view kLeft = "left";
constexpr std::string_view kHeight = "height";
constexpr std::string_view kWidth = "width";
constexpr std::string_view kState = "state";

} // namespace

std::filesystem::path SettingsFilePath(const std::filesystem::path& programFolder) {
    return programFolder / "Data" / "settings.vns";
}

SettingsFile::SettingsFile(std::filesystem::path file) : m_file(std::move(file)) {}

bool SettingsFile::ReadCheckUpdOnRun() const {
    return Load(m_file).ReadBool(kMain, kCheckUpdOnRun, true);
}

bool SettingsFile::ReadRememberPosSize() const {
    return Load(m_file).ReadBool(kMain, kRememberPosSize, true);
}

void SettingsFile::WriteOptions(bool checkUpdOnRun, bool rememberPosSize) const {
    // Start from what is on disk: saving a fresh IniFile here would lose the "Form" section.
    IniFile ini = Load(m_file);
    ini.WriteBool(kMain, kCheckUpdOnRun, checkUpdOnRun);
    ini.WriteBool(kMain, kRememberPosSize, rememberPosSize);
    ini.Save(m_file);
}

int SettingsFile::ReadWindowState() const {
    // Passed on as read: no check here that the number is one of the three kState values.
    return Load(m_file).ReadInteger(kForm, kState, kStateNormal);
}

WindowPlacement SettingsFile::ReadWindowGeometry(const WindowPlacement& defaults) const {
    const IniFile ini = Load(m_file);
    // The copy matters for state, which is not read here and comes back as the caller gave it;
    // ReadWindowState reads the stored one.
    WindowPlacement placement = defaults;
    placement.top = ini.ReadInteger(kForm, kTop, defaults.top);
    placement.left = ini.ReadInteger(kForm, kLeft, defaults.left);
    placement.height = ini.ReadInteger(kForm, kHeight, defaults.height);
    placement.width = ini.ReadInteger(kForm, kWidth, defaults.width);
    return placement;
}

void SettingsFile::WriteWindowPlacement(const WindowPlacement& placement) const {
    IniFile ini = Load(m_file);
    // All five keys change before the one save, so a new position never reaches the disk with an
    // old size.
    ini.WriteInteger(kForm, kTop, placement.top);
    ini.WriteInteger(kForm, kLeft, placement.left);
    ini.WriteInteger(kForm, kHeight, placement.height);
    ini.WriteInteger(kForm, kWidth, placement.width);
    ini.WriteInteger(kForm, kState, placement.state);
    ini.Save(m_file);
}

} // namespace norvane

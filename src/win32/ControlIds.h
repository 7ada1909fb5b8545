#pragma once

#include "forms/AboutDesign.h"
#include "forms/MainWindowDesign.h"
#include "forms/SettingsDesign.h"

#include <array>
#include <cstddef>
#include <stdexcept>
#include <string_view>

// The control IDs of the program's windows: WM_COMMAND tells the controls apart by them, and tests
// find the controls by them.
namespace norvane::id {

// TForm1
inline constexpr int GroupBox1 = 100;
inline constexpr int Label1 = 101;
inline constexpr int Eitem = 102;
inline constexpr int Label2 = 103;
inline constexpr int Emac = 104;
inline constexpr int Label3 = 105;
inline constexpr int Ebroadcast = 106;
inline constexpr int Bevel1 = 107;
inline constexpr int Label4 = 108;
inline constexpr int Eip = 109;
inline constexpr int Label5 = 110;
inline constexpr int Esubnet = 111;
inline constexpr int BitBtn2 = 112;
inline constexpr int BitBtn4 = 113;
inline constexpr int GroupBox2 = 120;
inline constexpr int CheckListBox1 = 121;
inline constexpr int BitBtn1 = 122;
inline constexpr int BitBtn3 = 123;
inline constexpr int BitBtn7 = 130;
inline constexpr int BitBtn8 = 131;
inline constexpr int BitBtn13 = 132;
inline constexpr int BitBtn9 = 133;

struct NamedId {
    std::string_view name;
    int id;
};

// The main window's IDs by the names of its design.
inline constexpr NamedId kMainWindowIds[] = {
    {"GroupBox1", GroupBox1}, {"Label1", Label1},   {"Eitem", Eitem},           {"Label2", Label2},
    {"Emac", Emac},           {"Label3", Label3},   {"Ebroadcast", Ebroadcast}, {"Bevel1", Bevel1},
    {"Label4", Label4},       {"Eip", Eip},         {"Label5", Label5},         {"Esubnet", Esubnet},
    {"BitBtn2", BitBtn2},     {"BitBtn4", BitBtn4}, {"GroupBox2", GroupBox2},   {"CheckListBox1", CheckListBox1},
    {"BitBtn1", BitBtn1},     {"BitBtn3", BitBtn3}, {"BitBtn7", BitBtn7},       {"BitBtn8", BitBtn8},
    {"BitBtn13", BitBtn13},   {"BitBtn9", BitBtn9},
};

template <std::size_t N> [[nodiscard]] constexpr int IdIn(const NamedId (&ids)[N], std::string_view name) {
    for (const NamedId& entry : ids) {
        if (entry.name == name) {
            return entry.id;
        }
    }
    throw std::out_of_range("no ID for this control");
}

[[nodiscard]] constexpr int MainWindow(std::string_view name) {
    return IdIn(kMainWindowIds, name);
}

// Every control of a design has its ID.
template <std::size_t N, std::size_t M>
[[nodiscard]] constexpr bool EachHasId(const std::array<ControlDesign, N>& design, const NamedId (&ids)[M]) {
    for (const ControlDesign& control : design) {
        static_cast<void>(IdIn(ids, control.name));
    }
    return true;
}
static_assert(EachHasId(kMainWindowControls, kMainWindowIds));

// TSettings
inline constexpr int ChBCheckUpdOnRup = 200;
inline constexpr int ChBRememberPosSize = 201;
// All windows share this namespace, so a control name that TForm1 already uses needs a prefix
// here.
inline constexpr int SettingsBitBtn1 = 202;

inline constexpr NamedId kSettingsIds[] = {
    {"ChBCheckUpdOnRup", ChBCheckUpdOnRup},
    {"ChBRememberPosSize", ChBRememberPosSize},
    {"BitBtn1", SettingsBitBtn1},
};

[[nodiscard]] constexpr int Settings(std::string_view name) {
    return IdIn(kSettingsIds, name);
}
static_assert(EachHasId(kSettingsControls, kSettingsIds));

// TAbout
inline constexpr int Image1 = 300;
inline constexpr int AboutLabel5 = 301;
inline constexpr int AboutLabel2 = 302;
inline constexpr int AboutLabel4 = 303;
inline constexpr int AboutLabel3 = 304;
inline constexpr int AboutLabel6 = 305;
inline constexpr int AboutLabel7 = 306;
inline constexpr int AboutLabel8 = 307;
inline constexpr int AboutLabel9 = 308;
inline constexpr int AboutBevel1 = 309;
inline constexpr int AboutLabel1 = 310;
inline constexpr int Memo1 = 311;
inline constexpr int Button1 = 312;

inline constexpr NamedId kAboutIds[] = {
    {"Image1", Image1},      {"Label5", AboutLabel5}, {"Label2", AboutLabel2}, {"Label4", AboutLabel4},
    {"Label3", AboutLabel3}, {"Label6", AboutLabel6}, {"Label7", AboutLabel7}, {"Label8", AboutLabel8},
    {"Label9", AboutLabel9}, {"Bevel1", AboutBevel1}, {"Label1", AboutLabel1}, {"Memo1", Memo1},
    {"Button1", Button1},
};

[[nodiscard]] constexpr int About(std::string_view name) {
    return IdIn(kAboutIds, name);
}
static_assert(EachHasId(kAboutControls, kAboutIds));

// The download's progress panel
inline constexpr int ProgressPanel = 400;
inline constexpr int StatusLabel = 401;
inline constexpr int Gauge = 402;

} // namespace norvane::id

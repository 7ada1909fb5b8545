#pragma once

#include "forms/ControlDesign.h"
#include "forms/MainForm.h"

#include <array>

namespace norvane {

// The main window: outer size, and its controls in the order of Tab (a group's controls after it).
inline constexpr AnchoredSize kMainWindowOuter{486, 496};

inline constexpr std::array<ControlDesign, 22> kMainWindowControls{{
    {"BitBtn7", ControlKind::Button, "", {10, 363, 130, 35}, "About", Anchor::Left | Anchor::Bottom, true},
    {"BitBtn8", ControlKind::Button, "", {10, 411, 130, 35}, "Check for updates", Anchor::Left | Anchor::Bottom, true},
    {"BitBtn13", ControlKind::Button, "", {338, 363, 130, 35}, "Settings", Anchor::Right | Anchor::Bottom, true},
    {"BitBtn9", ControlKind::Button, "", {338, 411, 130, 35}, "Exit", Anchor::Right | Anchor::Bottom, true},
    {"GroupBox1",
     ControlKind::Group,
     "",
     {16, 16, 448, 137},
     "New/edit item:  ",
     Anchor::Left | Anchor::Top | Anchor::Right},
    {"Label1", ControlKind::Label, "GroupBox1", {8, 27, 87, 13}, "Item name:", kLeftTop, false, TextAlign::Right},
    {"Eitem", ControlKind::Edit, "GroupBox1", {104, 24, 121, 21}, "", kLeftTop},
    {"Label2", ControlKind::Label, "GroupBox1", {8, 51, 87, 13}, "MAC address:", kLeftTop, false, TextAlign::Right},
    {"Emac", ControlKind::Edit, "GroupBox1", {104, 48, 121, 21}, "", kLeftTop},
    {"Label3", ControlKind::Label, "GroupBox1", {8, 75, 87, 13}, "Broadcast IP:", kLeftTop, false, TextAlign::Right},
    {"Ebroadcast", ControlKind::Edit, "GroupBox1", {104, 72, 121, 21}, MainForm::kDefaultBroadcast, kLeftTop},
    {"Bevel1", ControlKind::Bevel, "GroupBox1", {248, 12, 2, 115}, "", kLeftTop},
    {"Label4", ControlKind::Label, "GroupBox1", {256, 27, 71, 13}, "IP adress:", kLeftTop, false, TextAlign::Right},
    {"Eip", ControlKind::Edit, "GroupBox1", {336, 24, 105, 21}, "", kLeftTop},
    {"Label5", ControlKind::Label, "GroupBox1", {256, 51, 71, 13}, "Subnet mask:", kLeftTop, false, TextAlign::Right},
    {"Esubnet", ControlKind::Edit, "GroupBox1", {336, 48, 105, 21}, MainForm::kDefaultSubnet, kLeftTop},
    {"BitBtn2", ControlKind::Button, "GroupBox1", {104, 99, 97, 30}, "Add item", kLeftTop},
    {"BitBtn4", ControlKind::Button, "GroupBox1", {280, 80, 161, 30}, "Calculate broadcast IP", kLeftTop},
    {"GroupBox2", ControlKind::Group, "", {16, 168, 449, 185}, "Items list: ", kAnchorAll},
    {"CheckListBox1", ControlKind::CheckList, "GroupBox2", {16, 16, 417, 113}, "", kAnchorAll},
    {"BitBtn1", ControlKind::Button, "GroupBox2", {140, 136, 169, 39}, "Wakeup selected", Anchor::Bottom},
    {"BitBtn3", ControlKind::Button, "GroupBox2", {16, 136, 97, 30}, "Delete item", Anchor::Left | Anchor::Bottom},
}};
static_assert(WellFormed(kMainWindowControls));

} // namespace norvane

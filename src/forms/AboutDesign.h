#pragma once

#include "forms/ControlDesign.h"

#include <array>

namespace norvane {

// The about dialog: client size, and its controls in the order of Tab.
inline constexpr AnchoredSize kAboutClient{430, 478};

inline constexpr std::array<ControlDesign, 13> kAboutControls{{
    {"Image1", ControlKind::Image, "", {16, 16, 32, 32}, "", kLeftTop},
    {"Label5", ControlKind::Label, "", {56, 16, 48, 16}, "", kLeftTop, false, TextAlign::Left, {13, true}},
    {"Label2", ControlKind::Label, "", {56, 35, 32, 13}, "", kLeftTop, false, TextAlign::Left, {12}},
    {"Label4", ControlKind::Label, "", {56, 56, 30, 13}, "e-mail:", kLeftTop, false, TextAlign::Right, {12}},
    {"Label3", ControlKind::Link, "", {90, 56, 39, 13}, "", kLeftTop, true, TextAlign::Left, {11, true}},
    {"Label6", ControlKind::Label, "", {63, 72, 23, 13}, "web:", kLeftTop, false, TextAlign::Right, {12}},
    {"Label7", ControlKind::Link, "", {90, 72, 39, 13}, "", kLeftTop, true, TextAlign::Left, {11, true}},
    {"Label8", ControlKind::Label, "", {56, 88, 30, 13}, "data:", kLeftTop, false, TextAlign::Right, {12}},
    {"Label9", ControlKind::ReadOnlyLine, "", {90, 88, 327, 13}, "", kLeftTop, false, TextAlign::Left, {11}},
    {"Bevel1", ControlKind::Bevel, "", {16, 104, 401, 2}, "", kLeftTop},
    {"Label1", ControlKind::Label, "", {56, 120, 321, 21}, "", kLeftTop, false, TextAlign::Centre, {13, true}},
    {"Memo1", ControlKind::Memo, "", {14, 149, 403, 276}, "", kLeftTop, false, TextAlign::Left, {12}},
    {"Button1", ControlKind::Button, "", {176, 440, 75, 25}, "OK", kLeftTop, true},
}};
static_assert(WellFormed(kAboutControls));

} // namespace norvane

#pragma once

#include "common/Cp1250Literal.h"
#include "forms/ControlDesign.h"

#include <array>

namespace norvane {

// The settings dialog: outer size, and its controls in the order of Tab.
inline constexpr AnchoredSize kSettingsOuter{435, 203};

inline constexpr std::array<ControlDesign, 3> kSettingsControls{{
    {"ChBCheckUpdOnRup",
     ControlKind::CheckBox,
     "",
     {24, 24, 369, 17},
     "Skontrolovať update pri zapnutí programu (môže spomalit štart programu)"_cp,
     kLeftTop},
    {"ChBRememberPosSize",
     ControlKind::CheckBox,
     "",
     {24, 56, 369, 17},
     "Zapamätať si pozíciu a veľkosť okna"_cp,
     kLeftTop},
    {"BitBtn1", ControlKind::Button, "", {266, 115, 137, 38}, "Save changes", Anchor::Right | Anchor::Bottom, true},
}};
static_assert(WellFormed(kSettingsControls));

} // namespace norvane

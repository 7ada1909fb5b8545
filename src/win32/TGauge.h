#pragma once

#include <windows.h>

namespace norvane {

// The gauge control: a white bar with a single border, filled in navy up to its position, with its
// whole percentage in the middle. It speaks the progress bar's messages (PBM_SETRANGE32,
// PBM_SETPOS, PBM_GETPOS, PBM_GETRANGE).
inline constexpr const wchar_t* kGaugeClass = L"NorvaneGauge";
// The label class of the panel: word-wrapped text at the bottom of its area, centred.
inline constexpr const wchar_t* kStatusLabelClass = L"NorvaneStatusLabel";

// Registers both classes once.
void RegisterProgressControls();

} // namespace norvane

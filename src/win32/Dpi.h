#pragma once

#include <windows.h>

namespace norvane {

// The design's sizes are pixels at 96 dots per inch; every window scales them to its own DPI.
inline constexpr UINT kDesignDpi = 96;

// Per-monitor DPI awareness, the best this system offers, unless the manifest has set it already.
void UsePerMonitorDpiAwareness();

// The DPI of the monitor `window` is on (the system's where the system has no per-monitor DPI).
[[nodiscard]] UINT DpiOf(HWND window);

// Design pixels at `dpi`, rounded as the system rounds.
[[nodiscard]] int Scaled(int designPixels, UINT dpi);
[[nodiscard]] RECT Scaled(const RECT& design, UINT dpi);

// How much larger than its client area a window with these styles is at `dpi`.
[[nodiscard]] SIZE FrameSize(DWORD style, DWORD exStyle, UINT dpi);

// A system metric at `dpi`.
[[nodiscard]] int MetricAt(int index, UINT dpi);

} // namespace norvane

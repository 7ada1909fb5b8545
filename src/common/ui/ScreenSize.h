#pragma once

namespace norvane {

// The primary screen's size in pixels, read once at start-up; both are 0 until then.
void ReadScreenSize();
[[nodiscard]] int ScreenWidth();
[[nodiscard]] int ScreenHeight();

} // namespace norvane

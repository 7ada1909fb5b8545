#pragma once

namespace norvane {

// Screen pixels; a window's rectangle is its outer one, frame and caption bar included.
struct WindowPoint {
    int left = 0;
    int top = 0;
    bool operator==(const WindowPoint&) const = default;
};

struct WindowSize {
    int width = 0;
    int height = 0;
    bool operator==(const WindowSize&) const = default;
};

struct WindowRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    bool operator==(const WindowRect&) const = default;
};

enum class WindowState { Minimized, Normal, Maximized };

} // namespace norvane

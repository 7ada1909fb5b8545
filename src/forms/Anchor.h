#pragma once

namespace norvane {

// The parent edges a control keeps its distance to. Without Left and Right the control keeps its
// centre at the same fraction of the parent's width (likewise Top and Bottom for the height).
enum class Anchor : unsigned { None = 0, Left = 1, Top = 2, Right = 4, Bottom = 8 };

[[nodiscard]] constexpr Anchor operator|(Anchor a, Anchor b) {
    return static_cast<Anchor>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}
[[nodiscard]] constexpr bool Has(Anchor set, Anchor edge) {
    return (static_cast<unsigned>(set) & static_cast<unsigned>(edge)) != 0;
}
inline constexpr Anchor kLeftTop = Anchor::Left | Anchor::Top;
inline constexpr Anchor kAnchorAll = Anchor::Left | Anchor::Top | Anchor::Right | Anchor::Bottom;

// A control's rectangle in its parent's client area, in pixels.
struct AnchoredRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

struct AnchoredSize {
    int width = 0;
    int height = 0;
};

// The rectangle a control with these anchors gets when its parent, `parentDesign` large when the
// control was at `design`, is `parent` large; a length never goes below zero.
[[nodiscard]] AnchoredRect PlaceAnchored(const AnchoredRect& design, AnchoredSize parentDesign, AnchoredSize parent,
                                         Anchor anchors);

} // namespace norvane

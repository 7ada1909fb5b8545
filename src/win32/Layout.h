#pragma once

#include <windows.h>

#include <vector>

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

// A control's place in the design: pixels at 96 DPI in its parent's client area.
struct DesignRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

// Keeps controls at their design distances when their parents change size, at any DPI.
class Layout final {
public:
    void Add(HWND control, DesignRect design, Anchor anchors);
    // A control's design place changes (a label that fits its text in another font).
    void SetDesign(HWND control, DesignRect design);

    // Places the controls of `parent`, whose client area is `now` and was `reference` when the
    // design was drawn (both at `dpi`).
    void Apply(HWND parent, SIZE now, SIZE reference, UINT dpi) const;

    // Where a control with these anchors goes, in pixels at `dpi`.
    [[nodiscard]] static RECT Place(const DesignRect& design, Anchor anchors, SIZE now, SIZE reference, UINT dpi);

private:
    struct Entry {
        HWND control;
        DesignRect design;
        Anchor anchors;
    };
    std::vector<Entry> m_entries;
};

} // namespace norvane

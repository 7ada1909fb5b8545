#pragma once

#include "forms/Anchor.h"
#include "forms/ControlDesign.h"

#include <windows.h>

#include <vector>

namespace norvane {

// A control's place in the design: pixels at 96 DPI in its parent's client area.
struct DesignRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

// Keeps controls at their design distances when their parents change size, at any DPI.
// A label's static style for its design's alignment.
[[nodiscard]] inline DWORD LabelStyle(TextAlign align) {
    return SS_NOPREFIX | (align == TextAlign::Right ? SS_RIGHT : align == TextAlign::Centre ? SS_CENTER : SS_LEFT);
}

// A design rectangle as the layout holds it.
[[nodiscard]] inline DesignRect ToDesignRect(const AnchoredRect& rect) {
    return {rect.left, rect.top, rect.width, rect.height};
}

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

#include "win32/Layout.h"

#include "win32/Dpi.h"

namespace norvane {

void Layout::Add(HWND control, DesignRect design, Anchor anchors) {
    m_entries.push_back({control, design, anchors});
}

void Layout::SetDesign(HWND control, DesignRect design) {
    for (Entry& entry : m_entries) {
        if (entry.control == control) {
            entry.design = design;
        }
    }
}

RECT Layout::Place(const DesignRect& design, Anchor anchors, SIZE now, SIZE reference, UINT dpi) {
    const int left = Scaled(design.left, dpi);
    const int top = Scaled(design.top, dpi);
    const AnchoredRect placed = PlaceAnchored(
        {left, top, Scaled(design.left + design.width, dpi) - left, Scaled(design.top + design.height, dpi) - top},
        {reference.cx, reference.cy}, {now.cx, now.cy}, anchors);
    return {placed.left, placed.top, placed.left + placed.width, placed.top + placed.height};
}

void Layout::Apply(HWND parent, SIZE now, SIZE reference, UINT dpi) const {
    for (const Entry& entry : m_entries) {
        // Places are relative to the control's own parent, so children of a group box wait for a
        // call with that box.
        if (GetParent(entry.control) != parent) {
            continue;
        }
        const RECT r = Place(entry.design, entry.anchors, now, reference, dpi);
        SetWindowPos(entry.control, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

} // namespace norvane

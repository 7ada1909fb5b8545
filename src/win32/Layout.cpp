/*
 * Turns design rectangles at 96 DPI into child window positions for a parent of the current size.
 * Add collects the entries, and Apply walks those of one parent and has Place scale each design
 * and fit it one axis at a time. The growth is a plain difference of the two parent sizes, so both
 * must be in pixels of the DPI passed along.
 */
#include "win32/Layout.h"

#include "win32/Dpi.h"

#include <algorithm>
#include <cmath>

namespace norvane {
namespace {

struct Span {
    int start;
    int length;
};

// One axis: both edges stretch, one edge keeps its distance, none keeps the centre's fraction.
Span PlaceSpan(Span design, int reference, int now, bool nearEdge, bool farEdge) {
    const int growth = now - reference;
    if (nearEdge && farEdge) {
        return {design.start, design.length + growth};
    }
    if (nearEdge) {
        return design;
    }
    if (farEdge) {
        return {design.start + growth, design.length};
    }
    // Without a positive reference there is no fraction to keep, and the division below would fail
    // on zero.
    if (reference <= 0) {
        return design;
    }
    // The same whole-number half is taken off again below, so an unchanged parent gives the design
    // start back even for odd lengths. Start 10 and length 21 give centre 20; a parent growing
    // from 100 to 200 moves it to 40, so the start becomes 30.
    const double centre = design.start + design.length / 2;
    const auto scaled = static_cast<int>(std::lround(centre * now / reference));
    return {scaled - design.length / 2, design.length};
}

} // namespace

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
    // The length is the distance between two scaled edges, not a scaled width, so controls that
    // touch in the design still touch after rounding.
    const Span x = PlaceSpan({left, Scaled(design.left + design.width, dpi) - left}, reference.cx, now.cx,
                             Has(anchors, Anchor::Left), Has(anchors, Anchor::Right));
    const Span y = PlaceSpan({top, Scaled(design.top + design.height, dpi) - top}, reference.cy, now.cy,
                             Has(anchors, Anchor::Top), Has(anchors, Anchor::Bottom));
    // A stretched control in a parent that shrank too far ends at size zero instead of turning
    // inside out.
    return {x.start, y.start, x.start + std::max(0, x.length), y.start + std::max(0, y.length)};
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

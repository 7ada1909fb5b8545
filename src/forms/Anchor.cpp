#include "forms/Anchor.h"

#include <algorithm>
#include <cmath>

namespace norvane {
namespace {

struct Span {
    int start;
    int length;
};

// One axis: both edges stretch, one edge keeps its distance, none keeps the centre's fraction.
Span PlaceSpan(Span design, int parentDesign, int parent, bool nearEdge, bool farEdge) {
    const int growth = parent - parentDesign;
    if (nearEdge && farEdge) {
        return {design.start, design.length + growth};
    }
    if (nearEdge) {
        return design;
    }
    if (farEdge) {
        return {design.start + growth, design.length};
    }
    if (parentDesign <= 0) {
        return design;
    }
    const long long centre = design.start + design.length / 2;
    const auto scaled =
        static_cast<int>(std::lround(static_cast<double>(centre) * parent / static_cast<double>(parentDesign)));
    return {scaled - design.length / 2, design.length};
}

} // namespace

AnchoredRect PlaceAnchored(const AnchoredRect& design, AnchoredSize parentDesign, AnchoredSize parent, Anchor anchors) {
    const Span x = PlaceSpan({design.left, design.width}, parentDesign.width, parent.width, Has(anchors, Anchor::Left),
                             Has(anchors, Anchor::Right));
    const Span y = PlaceSpan({design.top, design.height}, parentDesign.height, parent.height, Has(anchors, Anchor::Top),
                             Has(anchors, Anchor::Bottom));
    return {x.start, y.start, std::max(0, x.length), std::max(0, y.length)};
}

} // namespace norvane

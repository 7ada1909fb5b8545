#include "qt/Anchors.h"

#include "qt/OuterGeometry.h"

#include <QEvent>
#include <QWidget>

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

// A window's design size is its outer size, so that the design holds whatever frame the platform
// draws around it; its controls keep their distances to the client edges that frame leaves, also
// when a maximized window's frame is another.
QSize SizeOf(const QWidget* parent) {
    if (!parent->isWindow()) {
        return parent->size();
    }
    const OuterGeometry* geometry = OuterGeometry::Of(*parent);
    return geometry != nullptr ? parent->size().grownBy(geometry->NormalFrame()) : parent->frameGeometry().size();
}

} // namespace

Anchors::Anchors(QObject* owner) : QObject(owner) {}

void Anchors::Add(QWidget* control, Anchor anchors) {
    QWidget* parent = control->parentWidget();
    if (parent == nullptr) {
        return;
    }
    const bool firstOfParent = std::none_of(m_entries.begin(), m_entries.end(),
                                            [parent](const Entry& entry) { return entry.parent == parent; });
    m_entries.push_back({control, parent, anchors, control->geometry(), SizeOf(parent)});
    if (firstOfParent) {
        parent->installEventFilter(this);
    }
}

QRect Anchors::Place(const QRect& design, QSize parentDesign, QSize parent, Anchor anchors) {
    const Span x = PlaceSpan({design.x(), design.width()}, parentDesign.width(), parent.width(),
                             Has(anchors, Anchor::Left), Has(anchors, Anchor::Right));
    const Span y = PlaceSpan({design.y(), design.height()}, parentDesign.height(), parent.height(),
                             Has(anchors, Anchor::Top), Has(anchors, Anchor::Bottom));
    return {x.start, y.start, std::max(0, x.length), std::max(0, y.length)};
}

bool Anchors::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Resize && watched->isWidgetType()) {
        const auto* parent = static_cast<const QWidget*>(watched);
        LayOut(parent, SizeOf(parent));
    }
    return QObject::eventFilter(watched, event);
}

void Anchors::LayOut(const QWidget* parent, QSize size) {
    for (const Entry& entry : m_entries) {
        if (entry.parent == parent && entry.control) {
            entry.control->setGeometry(Place(entry.design, entry.parentDesign, size, entry.anchors));
        }
    }
}

} // namespace norvane

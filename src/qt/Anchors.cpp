#include "qt/Anchors.h"

#include "qt/OuterGeometry.h"

#include <QEvent>
#include <QWidget>

#include <algorithm>

namespace norvane {
namespace {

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
    const AnchoredRect placed =
        PlaceAnchored({design.x(), design.y(), design.width(), design.height()},
                      {parentDesign.width(), parentDesign.height()}, {parent.width(), parent.height()}, anchors);
    return {placed.left, placed.top, placed.width, placed.height};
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

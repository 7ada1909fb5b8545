/*
 * Keeps children anchored to a panel and shifts the panel as its owner resizes, each time from the
 * bounds and owner size stored by Place().
 */
#include "qt/ProgressPanel.h"

#include "qt/Anchors.h"

#include <QEvent>
#include <QResizeEvent>

namespace norvane {

ProgressPanel::ProgressPanel(QWidget* owner) : QFrame(owner), m_anchors(new Anchors(this)) {
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setLineWidth(1);
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Button);
    if (owner != nullptr) {
        owner->installEventFilter(this);
    }
}

void ProgressPanel::Anchor(QWidget* child, norvane::Anchor anchors) {
    m_anchors->Add(child, anchors);
}

void ProgressPanel::Place(const QRect& bounds) {
    setGeometry(bounds);
    m_anchors->LayOut(this, bounds.size());
    m_place = bounds;
    m_ownerSize = parentWidget() != nullptr ? parentWidget()->size() : QSize();
}

bool ProgressPanel::eventFilter(QObject* watched, QEvent* event) {
    // The stored size is invalid before the first Place() and without a parent, so the panel then
    // stays put.
    if (watched == parentWidget() && event->type() == QEvent::Resize && m_ownerSize.width() > 0 &&
        m_ownerSize.height() > 0) {
        const QSize size = static_cast<QResizeEvent*>(event)->size();
        // Computed from the stored bounds, not the current ones, so rounding does not build up
        // over many resizes.
        move(Anchors::Place(m_place, m_ownerSize, size, norvane::Anchor::None).topLeft());
    }
    return QFrame::eventFilter(watched, event);
}

} // namespace norvane

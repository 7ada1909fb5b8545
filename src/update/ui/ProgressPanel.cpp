#include "update/ui/ProgressPanel.h"

#include <QEvent>
#include <QResizeEvent>

namespace norvane {

ProgressPanel::ProgressPanel(QWidget* owner) : QFrame(owner) {
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setLineWidth(1);
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Button);
    if (owner != nullptr) {
        owner->installEventFilter(this);
    }
}

void ProgressPanel::Anchor(QWidget* child, Qt::Edges edges) {
    const QRect g = child->geometry();
    m_anchored.push_back(
        {child, edges, g.left(), g.top(), width() - g.left() - g.width(), height() - g.top() - g.height()});
}

void ProgressPanel::Place(const QRect& bounds) {
    setGeometry(bounds);
    LayOut(bounds.size());
    m_centre = QPointF(bounds.left() + bounds.width() / 2, bounds.top() + bounds.height() / 2);
    m_ownerSize = parentWidget() != nullptr ? parentWidget()->size() : QSize();
}

bool ProgressPanel::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget() && event->type() == QEvent::Resize && m_ownerSize.width() > 0 &&
        m_ownerSize.height() > 0) {
        const QSize size = static_cast<QResizeEvent*>(event)->size();
        const double x = m_centre.x() * size.width() / m_ownerSize.width();
        const double y = m_centre.y() * size.height() / m_ownerSize.height();
        move(qRound(x) - width() / 2, qRound(y) - height() / 2);
    }
    return QFrame::eventFilter(watched, event);
}

void ProgressPanel::resizeEvent(QResizeEvent* event) {
    QFrame::resizeEvent(event);
    LayOut(event->size());
}

void ProgressPanel::LayOut(QSize size) {
    for (const Anchored& a : m_anchored) {
        if (!a.child) {
            continue;
        }
        QRect g = a.child->geometry();
        if (a.edges.testFlag(Qt::LeftEdge) && a.edges.testFlag(Qt::RightEdge)) {
            g.setRect(a.left, g.top(), size.width() - a.left - a.right, g.height());
        } else if (a.edges.testFlag(Qt::RightEdge)) {
            g.moveLeft(size.width() - a.right - g.width());
        }
        if (a.edges.testFlag(Qt::TopEdge) && a.edges.testFlag(Qt::BottomEdge)) {
            g.setRect(g.left(), a.top, g.width(), size.height() - a.top - a.bottom);
        } else if (a.edges.testFlag(Qt::BottomEdge)) {
            g.moveTop(size.height() - a.bottom - g.height());
        }
        a.child->setGeometry(g);
    }
}

} // namespace norvane

#include "qt/OuterGeometry.h"

#include "qt/WindowFrame.h"

#include <QEvent>
#include <QScopedValueRollback>
#include <QWidget>
#include <QWindow>

#include <utility>

namespace norvane {
namespace {

// States in which the window's rectangle is not its normal one.
constexpr Qt::WindowStates kEnlarged = Qt::WindowMaximized | Qt::WindowFullScreen;

QMargins LiveFrame(const QWidget& window) {
    const QWindow* handle = window.windowHandle();
    return handle != nullptr ? WindowFrame(*handle) : QMargins();
}

} // namespace

QRect OuterRect(const QWidget& window) {
    return window.geometry().marginsAdded(LiveFrame(window));
}

OuterGeometry::OuterGeometry(QWidget& window, QSize size, KeepSize keep)
    : QObject(&window), m_window(window), m_keep(keep), m_client(size), m_normal(QPoint(), size) {
    setObjectName(QStringLiteral("OuterGeometry"));
    m_window.installEventFilter(this);
    Apply();
}

OuterGeometry* OuterGeometry::Of(const QWidget& window) {
    return window.findChild<OuterGeometry*>(QStringLiteral("OuterGeometry"), Qt::FindDirectChildrenOnly);
}

QRect OuterGeometry::Restored() const {
    const Qt::WindowStates states = m_window.windowState();
    if (!states.testFlag(Qt::WindowMaximized)) {
        return m_normal;
    }
    if (states.testFlag(Qt::WindowMinimized) && !m_maximized.isEmpty()) {
        return m_maximized.marginsAdded(LiveFrame(m_window));
    }
    return OuterRect(m_window);
}

void OuterGeometry::MoveTo(QPoint topLeft) {
    m_place = nullptr;
    m_normal.moveTopLeft(topLeft);
    Apply();
}

void OuterGeometry::Resize(QSize outer) {
    if (m_keep == KeepSize::Client) {
        m_client = outer.shrunkBy(m_frame);
    }
    m_normal.setSize(outer);
    Apply();
}

void OuterGeometry::PlaceBy(std::function<QPoint(QSize)> place) {
    m_place = std::move(place);
    Apply();
}

QMargins OuterGeometry::Frame() const {
    // Hidden, or shown again and not framed yet, a window has the frame it had.
    const QMargins live = m_window.isVisible() ? LiveFrame(m_window) : QMargins();
    return live.isNull() ? m_frame : live;
}

QSize OuterGeometry::ClientSize(const QMargins& frame) const {
    return m_keep == KeepSize::Client ? m_client : m_normal.size().shrunkBy(frame);
}

void OuterGeometry::Apply() {
    const QMargins frame = Frame();
    m_frame = frame;
    if (m_keep == KeepSize::Client) {
        m_normal.setSize(m_client.grownBy(frame));
    }
    if (m_place) {
        m_normal.moveTopLeft(m_place(m_normal.size()));
    }
    const QScopedValueRollback applying(m_applying, true);
    const QSize client = ClientSize(frame);
    if (!m_window.testAttribute(Qt::WA_WState_Created)) {
        // Before the window exists, its position is that of its frame, whatever the frame turns out.
        m_window.resize(client);
        m_window.move(m_normal.topLeft());
    } else if (m_window.isVisible() && (m_window.windowState() & (kEnlarged | Qt::WindowMinimized)) != 0) {
        // Its normal rectangle is not on screen now; it gets it when it is back in the normal state.
        m_pending = true;
    } else {
        m_pending = false;
        m_window.setGeometry(QRect(m_normal.topLeft() + QPoint(frame.left(), frame.top()), client));
    }
}

void OuterGeometry::Follow(bool geometryChanged) {
    if (m_applying || !m_window.testAttribute(Qt::WA_WState_Created) || !m_window.isVisible()) {
        return;
    }
    const Qt::WindowStates states = m_window.windowState();
    const QMargins frame = LiveFrame(m_window);
    if ((states & kEnlarged) != 0) {
        if (geometryChanged && !states.testFlag(Qt::WindowMinimized)) {
            m_maximized = m_window.geometry();
        }
        return;
    }
    // A minimized window is fitted once it is restored (a geometry change would restore it); one
    // shown again and not framed yet keeps the frame it had.
    if (states.testFlag(Qt::WindowMinimized) || (frame.isNull() && !m_frame.isNull())) {
        return;
    }
    if (frame != m_frame || m_pending) {
        Apply();
        return;
    }
    if (geometryChanged) {
        const QRect outer = m_window.geometry().marginsAdded(frame);
        if (outer.topLeft() != m_normal.topLeft()) {
            m_place = nullptr;
        }
        m_normal = outer;
        if (m_keep == KeepSize::Client) {
            m_client = m_window.size();
        }
    }
}

bool OuterGeometry::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &m_window) {
        switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize: Follow(true); break;
        case QEvent::Show:
        case QEvent::WindowStateChange: Follow(false); break;
        default: break;
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace norvane

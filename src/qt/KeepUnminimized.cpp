#include "qt/KeepUnminimized.h"

#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace norvane {
namespace {

class Unminimize final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::WindowStateChange) {
            auto* window = static_cast<QWidget*>(watched);
            if (window->windowState().testFlag(Qt::WindowMinimized)) {
                // After the state change has run its course, not inside it.
                QTimer::singleShot(0, window, [window = QPointer<QWidget>(window)] {
                    if (window && window->isVisible() && window->windowState().testFlag(Qt::WindowMinimized)) {
                        window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
                        window->raise();
                        window->activateWindow();
                    }
                });
            }
        }
        return false;
    }
};

} // namespace

void KeepUnminimized(QWidget& window) {
    window.installEventFilter(new Unminimize(&window));
}

} // namespace norvane

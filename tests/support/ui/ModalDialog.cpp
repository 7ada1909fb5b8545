/*
 * Each one-shot timer either runs the action on the active modal widget or passes it on to a new
 * timer.
 */
#include "support/ui/ModalDialog.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>

namespace norvane::test {

void WhenModalOpens(std::function<void(QWidget*)> act) {
    QTimer::singleShot(10, [act = std::move(act)]() mutable {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            act(modal);
        } else {
            WhenModalOpens(std::move(act));
        }
    });
}

} // namespace norvane::test

/*
 * Polls every 10 ms for an active modal widget, because the click that opens one blocks the test
 * in a nested event loop where timers still fire. The first poll that finds one stops the timer,
 * runs the action and closes what the action leaves open.
 */
#include "support/qt/ModalDialog.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

namespace norvane::test {
namespace {

void CloseModal(QWidget* modal) {
    if (auto* dialog = qobject_cast<QDialog*>(modal)) {
        dialog->reject();
    } else {
        modal->close();
    }
}

} // namespace

WhenModalOpens::WhenModalOpens(std::function<void(QWidget*)> act, std::chrono::milliseconds deadline)
    : m_act(std::move(act)), m_deadline(std::chrono::steady_clock::now() + deadline),
      m_timer(std::make_unique<QTimer>()) {
    m_timer->setInterval(10);
    QObject::connect(m_timer.get(), &QTimer::timeout, [this] { Poll(); });
    m_timer->start();
}

WhenModalOpens::~WhenModalOpens() {
    m_timer->stop();
    if (!m_finished) {
        ADD_FAILURE() << "No modal window opened while the test waited for one.";
    }
}

void WhenModalOpens::Poll() {
    QWidget* const found = QApplication::activeModalWidget();
    if (found == nullptr) {
        if (std::chrono::steady_clock::now() > m_deadline) {
            m_timer->stop();
            // Keeps the destructor from reporting the same missing modal a second time.
            m_finished = true;
            ADD_FAILURE() << "No modal window opened before the deadline.";
        }
        return;
    }
    // Stopped before the action, which may process events itself and would otherwise let Poll
    // start it again.
    m_timer->stop();
    m_finished = true;
    // Turns null if the action deletes the window.
    const QPointer<QWidget> modal(found);
    m_act(found);
    if (modal && modal->isVisible()) {
        ADD_FAILURE() << "The modal window " << modal->objectName().toStdString()
                      << " was still open after the test's action; it has been closed.";
        CloseModal(modal);
    }
}

} // namespace norvane::test

#include "qt/ProgramEnd.h"

#include <QCoreApplication>
#include <QMetaObject>

namespace norvane {
namespace {

std::function<void()>& Handler() {
    static std::function<void()> handler;
    return handler;
}

} // namespace

void RequestProgramEnd() {
    if (const auto& handler = Handler()) {
        handler();
        return;
    }
    // Queued, so that a request made before the event loop runs is not lost.
    if (auto* app = QCoreApplication::instance()) {
        QMetaObject::invokeMethod(
            app, [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
    }
}

void SetProgramEndHandler(std::function<void()> handler) {
    Handler() = std::move(handler);
}

} // namespace norvane

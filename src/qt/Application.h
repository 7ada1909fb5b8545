#pragma once

#include <QApplication>

namespace norvane {

// The application object with the general error handler: an error that a command does not handle
// ends that command and is shown in an error box captioned with the application title; the event
// loop goes on.
class Application final : public QApplication {
    Q_OBJECT
public:
    Application(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

} // namespace norvane

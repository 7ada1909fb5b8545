#pragma once

#include <QApplication>

#include <functional>

namespace norvane {

// The application object with the general error handler: an error that a command does not handle
// ends that command and is shown in an error box captioned with the application title; the event
// loop goes on.
class Application final : public QApplication {
    Q_OBJECT
public:
    Application(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;

    // Shows an error text (Windows-1250) the way the general error handler does.
    static void ShowError(const char* what);

    // Runs a command and hands what it does not handle to the general error handler right here,
    // so that no error unwinds through Qt's own frames.
    static void RunCommand(const std::function<void()>& command);
};

} // namespace norvane

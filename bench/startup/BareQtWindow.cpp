// The floor for start-up: a Qt application that shows one empty window of the main window's size.
#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("bare"));
    window.resize(486, 496);
    window.show();
    return app.exec();
}

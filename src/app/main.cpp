#include "app/Application.h"

#include <QWidget>

int main(int argc, char** argv) {
    norvane::Application app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Norvane"));
    window.resize(486, 496);
    window.show();
    return norvane::Application::exec();
}

#include "dialogs/DialogPlacement.h"

#include <QWidget>

namespace norvane {

void PlaceOver(QWidget& dialog, const QWidget& mainWindow) {
    const QRect main = mainWindow.frameGeometry();
    const QSize size = dialog.frameGeometry().size();
    const int left = (main.width() - size.width()) / 2 + main.left();
    const int top = (main.height() - size.height()) / 2 + main.top();
    dialog.move(left, top);
}

} // namespace norvane

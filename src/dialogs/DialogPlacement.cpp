#include "dialogs/DialogPlacement.h"

#include "common/ui/OuterGeometry.h"

#include <QWidget>

namespace norvane {

void PlaceOver(QWidget& dialog, const QWidget& mainWindow) {
    const QRect main = OuterRect(mainWindow);
    const auto centred = [main](QSize outer) {
        return QPoint((main.width() - outer.width()) / 2 + main.left(),
                      (main.height() - outer.height()) / 2 + main.top());
    };
    if (OuterGeometry* geometry = OuterGeometry::Of(dialog)) {
        // Centred again should the dialog's frame, and so its outer size, turn out other than assumed.
        geometry->PlaceBy(centred);
    } else {
        dialog.move(centred(OuterRect(dialog).size()));
    }
}

} // namespace norvane

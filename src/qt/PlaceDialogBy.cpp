/*
 * Adapts a placement rule in plain window types to Qt's and hands it to the dialog's OuterGeometry
 * or, without one, moves the dialog once by its present outer size.
 */
#include "qt/PlaceDialogBy.h"

#include "qt/OuterGeometry.h"

#include <QWidget>

namespace norvane {

void PlaceDialogBy(QWidget& dialog, std::function<WindowPoint(WindowSize outer)> place) {
    const auto placeQt = [place = std::move(place)](QSize outer) {
        const WindowPoint topLeft = place({outer.width(), outer.height()});
        return QPoint(topLeft.left, topLeft.top);
    };
    if (OuterGeometry* geometry = OuterGeometry::Of(dialog)) {
        geometry->PlaceBy(placeQt);
    } else {
        dialog.move(placeQt(OuterRect(dialog).size()));
    }
}

} // namespace norvane

#include "common/ui/LabelFit.h"

#include <QLabel>

namespace norvane {

void GrowLeftToFit(QLabel& label) {
    const int extra = label.sizeHint().width() - label.width();
    if (extra > 0) {
        label.setGeometry(label.geometry().adjusted(-extra, 0, 0, 0));
    }
}

} // namespace norvane

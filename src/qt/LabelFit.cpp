#include "qt/LabelFit.h"

#include <QLabel>

#include <algorithm>

namespace norvane {

void GrowToFit(QWidget& control) {
    const QSize hint = control.sizeHint();
    const int extraWidth = std::max(0, hint.width() - control.width());
    const int extraHeight = std::max(0, hint.height() - control.height());
    if (extraWidth == 0 && extraHeight == 0) {
        return;
    }
    const auto* label = qobject_cast<const QLabel*>(&control);
    const bool rightAligned = label != nullptr && (label->alignment() & Qt::AlignRight) != 0;
    control.setGeometry(
        control.geometry().adjusted(rightAligned ? -extraWidth : 0, 0, rightAligned ? 0 : extraWidth, extraHeight));
}

} // namespace norvane

#include "qt/GroupBox.h"

#include <QPainter>
#include <QStyle>
#include <qdrawutil.h>

namespace norvane {

QRect GroupBox::FrameRect() const {
    const int top = fontMetrics().height() / 2;
    return {0, top, width(), height() - top};
}

void GroupBox::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    qDrawShadeRect(&painter, FrameRect(), palette(), true, 1, 0);
    if (title().isEmpty()) {
        return;
    }
    // The caption, trailing blanks included, covers the line it sits on.
    const QRect caption(kCaptionLeft, 0, fontMetrics().horizontalAdvance(title()), fontMetrics().height());
    painter.fillRect(caption, palette().window());
    style()->drawItemText(&painter, caption, Qt::AlignLeft | Qt::AlignTop | Qt::TextHideMnemonic, palette(),
                          isEnabled(), title(), QPalette::WindowText);
}

} // namespace norvane

#include "qt/TGauge.h"

#include <QPainter>

#include <algorithm>

namespace norvane {

TGauge::TGauge(QWidget* parent) : QWidget(parent) {}

void TGauge::SetMaxValue(int maxValue) {
    m_maxValue = std::max(maxValue, 0);
    SetProgress(m_progress);
}

void TGauge::SetProgress(int progress) {
    const int clamped = std::clamp(progress, 0, m_maxValue);
    if (clamped != m_progress) {
        m_progress = clamped;
        update();
    }
}

int TGauge::PercentDone() const {
    return m_maxValue == 0 ? 0 : static_cast<int>(static_cast<qint64>(m_progress) * 100 / m_maxValue);
}

void TGauge::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRect frame = rect().adjusted(0, 0, -1, -1);
    const QRect inner = rect().adjusted(1, 1, -1, -1);
    painter.fillRect(rect(), Qt::white);
    painter.setPen(Qt::black);
    painter.drawRect(frame);

    const int fillWidth =
        m_maxValue == 0 ? 0 : static_cast<int>(static_cast<qint64>(inner.width()) * m_progress / m_maxValue);
    const QRect fill(inner.left(), inner.top(), fillWidth, inner.height());
    painter.fillRect(fill, ForeColor);

    // The percentage reads black on white and white on the fill.
    const QString text = QString::number(PercentDone()) + QLatin1Char('%');
    painter.setClipRect(inner);
    painter.drawText(inner, Qt::AlignCenter, text);
    painter.setClipRect(fill);
    painter.setPen(Qt::white);
    painter.drawText(inner, Qt::AlignCenter, text);
}

} // namespace norvane

#pragma once

#include <QColor>
#include <QWidget>

namespace norvane {

// A horizontal gauge on white with a one-line border, filled in navy from the left, printing its
// whole percentage (truncated) in its middle.
class TGauge final : public QWidget {
    Q_OBJECT
public:
    explicit TGauge(QWidget* parent = nullptr);

    [[nodiscard]] int MaxValue() const { return m_maxValue; }
    // A progress above the new maximum is lowered to it.
    void SetMaxValue(int maxValue);
    [[nodiscard]] int Progress() const { return m_progress; }
    // Kept within 0 to the maximum.
    void SetProgress(int progress);
    [[nodiscard]] int PercentDone() const;

    static constexpr QColor ForeColor{0, 0, 128};

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_maxValue = 100;
    int m_progress = 0;
};

} // namespace norvane

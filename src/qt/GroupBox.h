#pragma once

#include <QGroupBox>

namespace norvane {

// A group box whose caption sits on its frame line, as the design draws it, so that controls
// placed near its top edge stay inside the frame.
class GroupBox final : public QGroupBox {
    Q_OBJECT
public:
    using QGroupBox::QGroupBox;

    // Where the frame line runs, in the box's own coordinates.
    [[nodiscard]] QRect FrameRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    static constexpr int kCaptionLeft = 8;
};

} // namespace norvane

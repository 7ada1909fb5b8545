#pragma once

#include "forms/Anchor.h"

#include <QObject>
#include <QPointer>
#include <QRect>
#include <QSize>

#include <vector>

class QWidget;

namespace norvane {

// Keeps controls at their design distances when their parents are resized.
// A design rectangle as Qt holds it.
[[nodiscard]] inline QRect ToQRect(const AnchoredRect& rect) {
    return {rect.left, rect.top, rect.width, rect.height};
}

class Anchors final : public QObject {
    Q_OBJECT
public:
    explicit Anchors(QObject* owner = nullptr);

    // Takes the control's and its parent's present geometry as the design geometry (for a window,
    // its outer size).
    void Add(QWidget* control, Anchor anchors);

    // Lays out the parent's controls for this size at once: a hidden parent gets its resize event
    // only when it is shown.
    void LayOut(const QWidget* parent, QSize size);

    // The rectangle a control with these anchors gets in a parent of the given size.
    [[nodiscard]] static QRect Place(const QRect& design, QSize parentDesign, QSize parent, Anchor anchors);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Entry {
        QPointer<QWidget> control;
        QPointer<QWidget> parent;
        Anchor anchors;
        QRect design;
        QSize parentDesign;
    };
    std::vector<Entry> m_entries;
};

} // namespace norvane

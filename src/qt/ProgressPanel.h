#pragma once

#include "forms/Anchor.h"

#include <QFrame>
#include <QRect>
#include <QSize>

namespace norvane {

class Anchors;

// The download panel on its owner window: its anchored children keep their distances to their
// edges when it changes size, and its centre keeps its relative place when the owner is resized.
class ProgressPanel final : public QFrame {
    Q_OBJECT
public:
    explicit ProgressPanel(QWidget* owner);

    // The child's distances to the panel's edges are taken as they are now.
    void Anchor(QWidget* child, norvane::Anchor anchors);
    // Moves and sizes the panel, lays out its children and takes the new place as the one to keep.
    void Place(const QRect& bounds);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Anchors* m_anchors = nullptr;
    QRect m_place;
    QSize m_ownerSize;
};

} // namespace norvane

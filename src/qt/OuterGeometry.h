#pragma once

#include <QMargins>
#include <QObject>
#include <QRect>

#include <functional>

class QWidget;

namespace norvane {

// What stays fixed of a window when its frame turns out other than assumed.
enum class KeepSize { Outer, Client };

// The outer rectangle (frame included) of a top-level window in its normal state: where the
// program put it or the user left it. Some platforms tell the frame only once the window is on
// screen; when it becomes known (or changes), the window is fitted again, so that what the program
// asked for holds whatever frame the window got.
class OuterGeometry final : public QObject {
    Q_OBJECT
public:
    // Watches `window` (a top-level widget, which owns this object) with the given size: the outer
    // size or the client size, as `keep` says.
    OuterGeometry(QWidget& window, QSize size, KeepSize keep);

    // The one that watches `window`, or nullptr.
    [[nodiscard]] static OuterGeometry* Of(const QWidget& window);

    // The outer rectangle of the normal state, also while the window is minimized or maximized.
    [[nodiscard]] QRect Normal() const { return m_normal; }
    // The rectangle the window has when restored: the maximized one for a maximized window, also
    // when it was minimized from there, else the normal one.
    [[nodiscard]] QRect Restored() const;

    // The frame of the normal state, as far as it is known (none before the window is first shown).
    [[nodiscard]] QMargins NormalFrame() const { return m_frame; }

    void MoveTo(QPoint topLeft);
    void Resize(QSize outer);
    // The top-left follows from the outer size until the window is moved otherwise: a window
    // placed by its size is placed again when its frame, and so its outer size, becomes known.
    void PlaceBy(std::function<QPoint(QSize outer)> place);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    [[nodiscard]] QMargins Frame() const;
    [[nodiscard]] QSize ClientSize(const QMargins& frame) const;
    void Apply();
    void Follow(bool geometryChanged);

    QWidget& m_window;
    KeepSize m_keep;
    QSize m_client;    // the client size, where it is the one kept
    QRect m_normal;    // outer
    QRect m_maximized; // outer
    QMargins m_frame;  // the frame the window was last fitted to
    std::function<QPoint(QSize)> m_place;
    bool m_applying = false;
    bool m_pending = false; // a fitting waits for the normal state
};

// A top-level window's outer rectangle as far as the platform knows its frame now.
[[nodiscard]] QRect OuterRect(const QWidget& window);

} // namespace norvane

#pragma once

#include <QString>

class QFont;
class QRect;

namespace norvane {

// A message as a box can show it on a screen: `shown` goes in the box; when the whole text does not
// fit, `shown` holds the lines that do and a last line "…", and `details` the text, which the box
// offers in its scrolling details.
struct FittedMessage {
    QString shown;
    QString details; // empty when `shown` is the whole text
};

// The most of a message that a box takes at all; beyond it the text is cut with "…".
inline constexpr int kLongestMessage = 64 * 1024;

// Fits `text` to a box on a screen whose free area is `available`, in `font`: no word so wide that
// the box would leave the screen (such a word is broken), and no more lines than leave the box's
// buttons, and its details when it has them, on the screen.
[[nodiscard]] FittedMessage FitMessageToScreen(const QString& text, const QFont& font, const QRect& available);

} // namespace norvane

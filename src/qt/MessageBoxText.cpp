#include "qt/MessageBoxText.h"

#include <QFont>
#include <QFontMetrics>
#include <QRect>
#include <QStringList>

#include <algorithm>
#include <climits>

namespace norvane {
namespace {

const QChar kEllipsis(0x2026);

// Room the box needs beside and around its text: the icon and margins across; the title bar,
// margins and the row of buttons down; and, once shown, the details (a text area of 100 pixels).
constexpr int kBesideText = 100;
constexpr int kAroundText = 140;
constexpr int kDetails = 150;

// A box's text wraps at about half the screen, and at most 500 pixels, as the toolkit lays it out;
// measured there, the text takes no fewer lines than it will.
int WrapWidth(const QRect& available) {
    return std::max(std::min(available.width() / 2, 500) - kBesideText, 100);
}

// Words wider than `width` broken into pieces that are not.
QString BreakLongWords(const QString& text, const QFontMetrics& metrics, int width) {
    QString out;
    out.reserve(text.size());
    int run = 0; // width of the word so far
    for (const QChar c : text) {
        if (c == QLatin1Char('\n') || c == QLatin1Char(' ')) {
            run = 0;
            out += c;
            continue;
        }
        const int advance = metrics.horizontalAdvance(c);
        if (run > 0 && run + advance > width) {
            out += QLatin1Char('\n');
            run = 0;
        }
        run += advance;
        out += c;
    }
    return out;
}

int TextHeight(const QStringList& lines, qsizetype count, const QFontMetrics& metrics, int width) {
    const QString text = lines.mid(0, count).join(QLatin1Char('\n'));
    return metrics.boundingRect(QRect(0, 0, width, INT_MAX), Qt::TextWordWrap, text).height();
}

} // namespace

FittedMessage FitMessageToScreen(const QString& text, const QFont& font, const QRect& available) {
    QString whole = text;
    if (whole.size() > kLongestMessage) {
        whole.truncate(kLongestMessage - 1);
        whole += kEllipsis;
    }
    const QFontMetrics metrics(font);
    const int width = WrapWidth(available);
    // Only a word that would push the box off the screen is broken; the toolkit lays out the rest.
    const QString broken = BreakLongWords(whole, metrics, std::max(available.width() - 2 * kBesideText, 100));
    const QStringList lines = broken.split(QLatin1Char('\n'));
    if (TextHeight(lines, lines.size(), metrics, width) <= available.height() - kAroundText) {
        return {broken, {}};
    }
    // The most lines that leave room for the box around them and its details below.
    const int room = std::max(available.height() - kAroundText - kDetails, 3 * metrics.lineSpacing());
    qsizetype fit = 0;
    qsizetype tooMany = lines.size();
    while (tooMany - fit > 1) {
        const qsizetype middle = fit + (tooMany - fit) / 2;
        if (TextHeight(lines, middle + 1, metrics, width) <= room) {
            fit = middle;
        } else {
            tooMany = middle;
        }
    }
    // `fit` lines and the line "…" take at most the height of `fit` + 1 lines.
    return {lines.mid(0, fit).join(QLatin1Char('\n')) + QLatin1Char('\n') + kEllipsis, whole};
}

} // namespace norvane

#include "qt/DesignFont.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QStringList>

namespace norvane {
namespace {

QString DesignFamily() {
    static const QString family = [] {
        // Liberation Sans has Arial's widths, the closest to the design face's among the free faces:
        // its average letter is 6.4 pixels at 8 points, where the design face's dialogs count 6.
        for (const QString& wanted : {QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans")}) {
            if (QFontDatabase::families().contains(wanted, Qt::CaseInsensitive)) {
                return wanted;
            }
        }
        QFont fallback;
        fallback.setStyleHint(QFont::SansSerif);
        fallback.setFamily(fallback.defaultFamily());
        return QFontInfo(fallback).family();
    }();
    return family;
}

} // namespace

QFont DesignFont(int pointSize) {
    QFont font(DesignFamily());
    font.setPointSize(pointSize);
    font.setStyleHint(QFont::SansSerif);
    return font;
}

QFont DesignPixelFont(int pixelSize) {
    QFont font(DesignFamily());
    font.setPixelSize(pixelSize);
    font.setStyleHint(QFont::SansSerif);
    return font;
}

} // namespace norvane

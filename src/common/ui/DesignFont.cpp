#include "common/ui/DesignFont.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QStringList>

namespace norvane {
namespace {

QString DesignFamily() {
    static const QString family = [] {
        const QString wanted = QStringLiteral("MS Sans Serif");
        if (QFontDatabase::families().contains(wanted, Qt::CaseInsensitive)) {
            return wanted;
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

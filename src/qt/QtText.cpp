/*
 * Converts between Windows-1250 bytes and Qt strings, one character at a time.
 */
#include "qt/QtText.h"

#include "common/CodePage.h"

#include <QList>

namespace norvane {

QString ToQString(std::string_view cp1250Text) {
    QString out;
    out.reserve(static_cast<qsizetype>(cp1250Text.size()));
    for (char c : cp1250Text) {
        const char32_t cp = cp1250::ToUnicode(static_cast<unsigned char>(c));
        // A zero result for a nonzero byte means it has no character and becomes U+FFFD; a real
        // NUL stays NUL.
        out += QChar(static_cast<char16_t>(cp == 0 && c != '\0' ? 0xFFFD : cp));
    }
    return out;
}

std::string ToCp1250(const QString& text) {
    std::string out;
    out.reserve(static_cast<std::size_t>(text.size()));
    // UCS-4 makes a surrogate pair one character, so it gives one '?' and not two.
    for (const char32_t cp : text.toUcs4()) {
        unsigned char byte = 0;
        out += cp1250::FromUnicode(cp, byte) ? static_cast<char>(byte) : '?';
    }
    return out;
}

bool IsCp1250Text(const QString& text) {
    for (const char32_t cp : text.toUcs4()) {
        unsigned char byte = 0;
        if (!cp1250::FromUnicode(cp, byte)) {
            return false;
        }
    }
    return true;
}

} // namespace norvane

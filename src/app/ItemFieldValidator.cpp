#include "app/ItemFieldValidator.h"

#include "common/CodePage.h"
#include "common/ui/QtText.h"

#include <QApplication>
#include <QLineEdit>
#include <QToolTip>

#include <algorithm>

namespace norvane {
namespace {

// How a text differs from the one before it: what stayed at its start and at its end.
struct Change {
    qsizetype keptStart = 0;
    qsizetype keptEnd = 0;
};

[[nodiscard]] Change ChangeBetween(const QString& before, const QString& after) {
    const qsizetype limit = std::min(before.size(), after.size());
    Change change;
    while (change.keptStart < limit && after[change.keptStart] == before[change.keptStart]) {
        ++change.keptStart;
    }
    while (change.keptEnd < limit - change.keptStart &&
           after[after.size() - 1 - change.keptEnd] == before[before.size() - 1 - change.keptEnd]) {
        ++change.keptEnd;
    }
    return change;
}

[[nodiscard]] QString Typed(const QString& after, const Change& change) {
    return after.mid(change.keptStart, after.size() - change.keptStart - change.keptEnd);
}

// One byte per character of the field, so that the text and its bytes stay the same length;
// what the code page cannot hold (which the validator keeps out) becomes '?'.
[[nodiscard]] std::string BytesOfText(QStringView text) {
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(text.size()));
    for (const QChar c : text) {
        unsigned char byte = 0;
        bytes += cp1250::FromUnicode(c.unicode(), byte) ? static_cast<char>(byte) : '?';
    }
    return bytes;
}

[[nodiscard]] bool IsStorableTyping(const QString& typed) {
    for (const QChar c : typed) {
        if (c.unicode() < 0x20) {
            return false;
        }
    }
    return IsCp1250Text(typed);
}

// Says at the field why it did not take what was typed or pasted, as a desktop field does.
void TellRefused(QLineEdit* field, const QString& typed) {
    QApplication::beep();
    if (field == nullptr) {
        return;
    }
    QString refused;
    for (qsizetype i = 0; i < typed.size() && refused.isEmpty(); ++i) {
        // A character beyond the 16-bit plane is two halves, shown together.
        const qsizetype length = typed[i].isHighSurrogate() && i + 1 < typed.size() ? 2 : 1;
        const QString c = typed.mid(i, length);
        if (c[0].unicode() < 0x20 || !IsCp1250Text(c)) {
            refused = c;
        }
        i += length - 1;
    }
    const QString text = refused.isEmpty() || refused[0].unicode() < 0x20
                             ? QStringLiteral("Riadiace znaky (napr. tabulátor) sa do zoznamu uložiť nedajú.")
                             : QStringLiteral("Znak \u201E%1\u201C sa do zoznamu uložiť nedá: zoznam drží len "
                                              "znaky kódovej stránky Windows-1250.")
                                   .arg(refused);
    QToolTip::showText(field->mapToGlobal(QPoint(0, field->height())), text, field);
}

[[nodiscard]] ItemFieldValidator* GuardOf(const QLineEdit& field) {
    return field.findChild<ItemFieldValidator*>(QString(), Qt::FindDirectChildrenOnly);
}

} // namespace

ItemFieldValidator::ItemFieldValidator(QLineEdit* field)
    : QValidator(field), m_text(field->text()), m_bytes(BytesOfText(m_text)) {
    connect(field, &QLineEdit::textChanged, this, &ItemFieldValidator::Follow);
}

QString ItemFieldValidator::Load(std::string_view bytes) {
    m_bytes.assign(bytes);
    m_text = ToQString(bytes);
    return m_text;
}

std::string ItemFieldValidator::Bytes(const QString& text) const {
    // The shown text has one character per stored byte, so what was kept keeps its bytes.
    const Change change = ChangeBetween(m_text, text);
    std::string bytes = m_bytes.substr(0, static_cast<std::size_t>(change.keptStart));
    bytes += BytesOfText(Typed(text, change));
    bytes += m_bytes.substr(m_bytes.size() - static_cast<std::size_t>(change.keptEnd));
    return bytes;
}

void ItemFieldValidator::Follow(const QString& text) {
    m_bytes = Bytes(text);
    m_text = text;
}

QValidator::State ItemFieldValidator::validate(QString& input, int& /*pos*/) const {
    const QString typed = Typed(input, ChangeBetween(m_text, input));
    if (IsStorableTyping(typed)) {
        return Acceptable;
    }
    TellRefused(qobject_cast<QLineEdit*>(parent()), typed);
    return Invalid;
}

void ShowStoredText(QLineEdit& field, std::string_view bytes) {
    ItemFieldValidator* guard = GuardOf(field);
    field.setText(guard != nullptr ? guard->Load(bytes) : ToQString(bytes));
}

std::string FieldBytes(const QLineEdit& field) {
    const ItemFieldValidator* guard = GuardOf(field);
    return guard != nullptr ? guard->Bytes(field.text()) : ToCp1250(field.text());
}

} // namespace norvane

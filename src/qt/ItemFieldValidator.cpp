#include "qt/ItemFieldValidator.h"

#include "qt/QtText.h"

#include <QApplication>
#include <QLineEdit>
#include <QToolTip>

namespace norvane {
namespace {

// Says at the field why it did not take what was typed or pasted, as a desktop field does.
void TellRefused(QLineEdit* field, const QString& notice) {
    QApplication::beep();
    if (field != nullptr) {
        QToolTip::showText(field->mapToGlobal(QPoint(0, field->height())), notice, field);
    }
}

[[nodiscard]] ItemFieldValidator* GuardOf(const QLineEdit& field) {
    return field.findChild<ItemFieldValidator*>(QString(), Qt::FindDirectChildrenOnly);
}

} // namespace

ItemFieldValidator::ItemFieldValidator(QLineEdit* field) : QValidator(field), m_text(field->text().toStdU16String()) {
    connect(field, &QLineEdit::textChanged, this, &ItemFieldValidator::Follow);
}

QString ItemFieldValidator::Load(std::string_view bytes) {
    return QString::fromStdU16String(m_text.Load(bytes));
}

std::string ItemFieldValidator::Bytes(const QString& text) const {
    return m_text.Bytes(text.toStdU16String());
}

void ItemFieldValidator::Follow(const QString& text) {
    m_text.Follow(text.toStdU16String());
}

QValidator::State ItemFieldValidator::validate(QString& input, int& /*pos*/) const {
    const std::u16string notice = m_text.RefusalNotice(input.toStdU16String());
    if (notice.empty()) {
        return Acceptable;
    }
    TellRefused(qobject_cast<QLineEdit*>(parent()), QString::fromStdU16String(notice));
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

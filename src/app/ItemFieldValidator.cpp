/*
 * Ties a text model to a line edit so that stored bytes can be shown and read back through it:
 * text changes are passed to the model, which also decides what input is acceptable, while a field
 * without this validator gets a plain conversion.
 */
#include "app/ItemFieldValidator.h"

#include "common/ui/QtText.h"

#include <QLineEdit>

namespace norvane {
namespace {

[[nodiscard]] ItemFieldValidator* GuardOf(const QLineEdit& field) {
    return field.findChild<ItemFieldValidator*>(QString(), Qt::FindDirectChildrenOnly);
}

} // namespace

// The field is the QObject parent, so it deletes the validator and GuardOf can find it among the
// direct children.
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
    return m_text.Accepts(input.toStdU16String()) ? Acceptable : Invalid;
}

void ShowStoredText(QLineEdit& field, std::string_view bytes) {
    ItemFieldValidator* guard = GuardOf(field);
    // Load runs before setText, so the model already holds these bytes when textChanged calls
    // Follow.
    field.setText(guard != nullptr ? guard->Load(bytes) : ToQString(bytes));
}

std::string FieldBytes(const QLineEdit& field) {
    const ItemFieldValidator* guard = GuardOf(field);
    return guard != nullptr ? guard->Bytes(field.text()) : ToCp1250(field.text());
}

} // namespace norvane

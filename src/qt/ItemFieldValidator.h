#pragma once

#include "forms/ItemFieldText.h"

#include <QString>
#include <QValidator>

#include <string>
#include <string_view>

class QLineEdit;

namespace norvane {

// Keeps an item field to what the target store can hold, and its text tied to the stored bytes it
// stands for (forms/ItemFieldText).
class ItemFieldValidator final : public QValidator {
    Q_OBJECT
public:
    // Follows every change of `field`'s text, which it validates.
    explicit ItemFieldValidator(QLineEdit* field);

    // Takes the stored bytes the field is about to show; returns the text that shows them.
    [[nodiscard]] QString Load(std::string_view bytes);

    // The bytes to store for the field's text: what is left of the last text keeps its bytes.
    [[nodiscard]] std::string Bytes(const QString& text) const;

    State validate(QString& input, int& pos) const override;

private:
    void Follow(const QString& text);

    ItemFieldText m_text;
};

// The field shows the stored bytes, and gives them back while they stay as they were.
void ShowStoredText(QLineEdit& field, std::string_view bytes);

// The bytes to store for the field's text.
[[nodiscard]] std::string FieldBytes(const QLineEdit& field);

} // namespace norvane

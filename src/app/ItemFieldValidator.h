#pragma once

#include <QString>
#include <QValidator>

#include <string>
#include <string_view>

class QLineEdit;

namespace norvane {

// Lets into a field only what the 8-bit target store can hold on one line: characters of
// Windows-1250 and no control characters, so that a name reaches the file unchanged.
// A value shown from the store may hold what the field cannot show (a byte the code page leaves
// undefined appears as U+FFFD) or a control character. Only what the user changes is checked, and
// what is left of the stored value goes back to the store byte for byte.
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

    QString m_text;      // the field's text as last seen
    std::string m_bytes; // what it stands for in the store
};

// The field shows the stored bytes, and gives them back while they stay as they were.
void ShowStoredText(QLineEdit& field, std::string_view bytes);

// The bytes to store for the field's text.
[[nodiscard]] std::string FieldBytes(const QLineEdit& field);

} // namespace norvane

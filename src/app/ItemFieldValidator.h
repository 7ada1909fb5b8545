#pragma once

#include <QValidator>

namespace norvane {

// Lets into a field only what the 8-bit target store can hold on one line: characters of
// Windows-1250 and no control characters, so that a name reaches the file unchanged.
class ItemFieldValidator final : public QValidator {
    Q_OBJECT
public:
    using QValidator::QValidator;
    State validate(QString& input, int& pos) const override;
};

} // namespace norvane

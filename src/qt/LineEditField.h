#pragma once

#include "forms/FieldView.h"

class QLineEdit;

namespace norvane {

// A QLineEdit as the forms see a field; an item field's bytes are kept by its ItemFieldValidator.
class LineEditField final : public FieldView {
public:
    explicit LineEditField(QLineEdit* edit = nullptr) : m_edit(edit) {}

    [[nodiscard]] std::string Bytes() const override;
    void Show(std::string_view bytes) override;
    void Focus() override;

private:
    QLineEdit* m_edit;
};

} // namespace norvane

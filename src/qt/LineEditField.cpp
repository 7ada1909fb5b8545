#include "qt/LineEditField.h"

#include "qt/ItemFieldValidator.h"

#include <QLineEdit>

namespace norvane {

std::string LineEditField::Bytes() const {
    return FieldBytes(*m_edit);
}

void LineEditField::Show(std::string_view bytes) {
    ShowStoredText(*m_edit, bytes);
}

void LineEditField::Focus() {
    m_edit->setFocus();
}

} // namespace norvane

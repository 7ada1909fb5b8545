#pragma once

#include "forms/FieldView.h"
#include "forms/ItemFieldText.h"

#include <windows.h>

#include <string>

namespace norvane {

// A one-line EDIT as the forms see a field. An item field takes only what the target store can
// hold: anything else typed or pasted is refused with a beep and a balloon that says why.
class EditField final : public FieldView {
public:
    void Attach(HWND edit, bool itemField);

    [[nodiscard]] std::string Bytes() const override;
    void Show(std::string_view bytes) override;
    void Focus() override;

    // EN_CHANGE of the edit.
    void Changed();

private:
    HWND m_edit = nullptr;
    bool m_itemField = false;
    bool m_setting = false;
    ItemFieldText m_text;
    std::wstring m_shown;
};

} // namespace norvane

/*
 * Keeps an edit control and its ItemFieldText in step. Text set by the program comes in as bytes
 * through Show; text changed by the user arrives through Changed, which either follows it or puts
 * the last accepted text back. Attach must come first, since the other methods use its window.
 */
#include "win32/EditField.h"

#include "win32/WideText.h"

#include <commctrl.h>

#include <algorithm>

namespace norvane {
namespace {

std::u16string U16(const std::wstring& text) {
    return {text.begin(), text.end()};
}

std::wstring Wide(const std::u16string& text) {
    return {text.begin(), text.end()};
}

} // namespace

void EditField::Attach(HWND edit, bool itemField) {
    m_edit = edit;
    m_itemField = itemField;
    m_shown = WindowText(edit);
    m_text = ItemFieldText(U16(m_shown));
}

std::string EditField::Bytes() const {
    return m_text.Bytes(U16(WindowText(m_edit)));
}

void EditField::Show(std::string_view bytes) {
    m_shown = Wide(m_text.Load(bytes));
    // SetWindowTextW sends EN_CHANGE before it returns; the flag makes Changed ignore it.
    m_setting = true;
    SetWindowTextW(m_edit, m_shown.c_str());
    m_setting = false;
    m_text.Follow(U16(m_shown));
}

void EditField::Focus() {
    SetFocus(m_edit);
}

void EditField::Changed() {
    if (m_setting) {
        return;
    }
    const std::wstring now = WindowText(m_edit);
    const std::u16string text = U16(now);
    if (!m_itemField || m_text.Accepts(text)) {
        m_text.Follow(text);
        m_shown = now;
        return;
    }
    const std::wstring notice = Wide(m_text.RefusalNotice(text));
    // Back to the last text, the caret where the refused change began.
    const auto differ = std::mismatch(m_shown.begin(), m_shown.end(), now.begin(), now.end());
    // If "12ab" became "12xab", the texts first differ at index 2, so the caret goes there. It is
    // set after the text, because setting the text resets it.
    const auto caret = static_cast<WPARAM>(differ.first - m_shown.begin());
    m_setting = true;
    SetWindowTextW(m_edit, m_shown.c_str());
    m_setting = false;
    SendMessageW(m_edit, EM_SETSEL, caret, static_cast<LPARAM>(caret));
    MessageBeep(MB_OK);
    EDITBALLOONTIP tip{};
    tip.cbStruct = sizeof tip;
    tip.pszTitle = L"";
    tip.pszText = notice.c_str();
    tip.ttiIcon = TTI_NONE;
    SendMessageW(m_edit, EM_SHOWBALLOONTIP, 0, reinterpret_cast<LPARAM>(&tip));
}

} // namespace norvane

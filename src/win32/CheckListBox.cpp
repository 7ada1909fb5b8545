#include "win32/CheckListBox.h"

#include "win32/WideText.h"

#include <commctrl.h>

#include <utility>

namespace norvane {
namespace {

// While the program changes the list, it tells nobody.
class ProgramChange final {
public:
    explicit ProgramChange(bool& flag) : m_flag(flag), m_was(std::exchange(flag, true)) {}
    ~ProgramChange() { m_flag = m_was; }
    ProgramChange(const ProgramChange&) = delete;
    ProgramChange& operator=(const ProgramChange&) = delete;

private:
    bool& m_flag;
    bool m_was;
};

constexpr UINT StateImage(UINT state) {
    return (state & LVIS_STATEIMAGEMASK) >> 12;
}

} // namespace

void CheckListBox::Attach(HWND list) {
    m_list = list;
    ListView_SetExtendedListViewStyleEx(list, LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT,
                                        LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT);
    LVCOLUMNW column{};
    column.mask = LVCF_WIDTH;
    column.cx = 100;
    ListView_InsertColumn(list, 0, &column);
    FitColumn();
}

void CheckListBox::OnEvents(std::function<void()> click, std::function<void()> clickCheck) {
    m_click = std::move(click);
    m_clickCheck = std::move(clickCheck);
}

void CheckListBox::FitColumn() {
    RECT client{};
    GetClientRect(m_list, &client);
    ListView_SetColumnWidth(m_list, 0, client.right - client.left);
}

void CheckListBox::Clear() {
    const ProgramChange change(m_programChange);
    ListView_DeleteAllItems(m_list);
    m_lines.clear();
}

void CheckListBox::AppendLine(std::string_view text, bool checked) {
    const ProgramChange change(m_programChange);
    std::wstring wide = WideFromCp1250(text);
    LVITEMW item{};
    item.mask = LVIF_TEXT;
    item.iItem = static_cast<int>(m_lines.size());
    item.pszText = wide.data();
    const int row = static_cast<int>(SendMessageW(m_list, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item)));
    m_lines.emplace_back(text);
    ListView_SetCheckState(m_list, row, checked ? TRUE : FALSE);
}

int CheckListBox::LineCount() const {
    return static_cast<int>(m_lines.size());
}

std::string CheckListBox::LineText(int row) const {
    return row >= 0 && row < LineCount() ? m_lines[static_cast<std::size_t>(row)] : std::string();
}

bool CheckListBox::Checked(int row) const {
    return row >= 0 && row < LineCount() && ListView_GetCheckState(m_list, row) != FALSE;
}

int CheckListBox::SelectedRow() const {
    return static_cast<int>(ListView_GetNextItem(m_list, -1, LVNI_SELECTED));
}

void CheckListBox::Notify(const NMHDR& header) {
    if (header.code != LVN_ITEMCHANGED || m_programChange) {
        return;
    }
    const auto& change = reinterpret_cast<const NMLISTVIEW&>(header);
    if (change.iItem < 0 || (change.uChanged & LVIF_STATE) == 0) {
        return;
    }
    const bool nowSelected = (change.uNewState & LVIS_SELECTED) != 0 && (change.uOldState & LVIS_SELECTED) == 0;
    if (nowSelected && m_click) {
        m_click();
    }
    const UINT before = StateImage(change.uOldState);
    const UINT after = StateImage(change.uNewState);
    if (before == 0 || after == 0 || before == after) {
        return;
    }
    if (SelectedRow() != change.iItem) {
        ListView_SetItemState(m_list, change.iItem, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    }
    if (m_clickCheck) {
        m_clickCheck();
    }
}

} // namespace norvane

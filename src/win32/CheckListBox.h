#pragma once

#include "forms/CheckListView.h"

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

namespace norvane {

// The check list: a list view with a tick box on every line and no header. A tick the user toggles
// selects its line first, as a click on the line would.
class CheckListBox final : public CheckListView {
public:
    // Creates no window: `list` is a list view made by the form.
    void Attach(HWND list);
    // What the form does when the user selects a line or toggles a tick.
    void OnEvents(std::function<void()> click, std::function<void()> clickCheck);

    void Clear() override;
    void AppendLine(std::string_view text, bool checked) override;
    [[nodiscard]] int LineCount() const override;
    [[nodiscard]] std::string LineText(int row) const override;
    [[nodiscard]] bool Checked(int row) const override;
    [[nodiscard]] int SelectedRow() const override;

    // LVN_ITEMCHANGED and a change of the list's width.
    void Notify(const NMHDR& header);
    void FitColumn();

private:
    HWND m_list = nullptr;
    std::vector<std::string> m_lines;
    bool m_programChange = false;
    std::function<void()> m_click;
    std::function<void()> m_clickCheck;
};

} // namespace norvane

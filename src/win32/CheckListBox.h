#pragma once

#include "forms/CheckListView.h"

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

namespace norvane {

// The check list: an owner-drawn list box with a tick box at the start of every line, each line as
// high as the design has it. A line's tick is its item data (1 ticked, 0 not). A click on the box, or
// Space, toggles the tick of the line, which is selected first, as a click on the line would.
class CheckListBox final : public CheckListView {
public:
    // The design's line height, in design pixels.
    static constexpr int kDesignLineHeight = 13;

    ~CheckListBox() override;

    // Creates no window: `list` is an owner-drawn list box (LBS_OWNERDRAWFIXED | LBS_HASSTRINGS |
    // LBS_NOTIFY) made by the form.
    void Attach(HWND list, UINT dpi);
    // What the form does when the user selects a line or toggles a tick.
    void OnEvents(std::function<void()> click, std::function<void()> clickCheck);
    // The line height at the window's new DPI.
    void SetDpi(UINT dpi);

    void Clear() override;
    void AppendLine(std::string_view text, bool checked) override;
    // With the list's drawing suspended and its storage reserved: one redraw for any number of lines.
    void Refill(const std::vector<CheckLine>& lines) override;
    [[nodiscard]] int LineCount() const override;
    [[nodiscard]] std::string LineText(int row) const override;
    [[nodiscard]] bool Checked(int row) const override;
    [[nodiscard]] int SelectedRow() const override;

    // LBN_SELCHANGE from the list box, and its WM_DRAWITEM.
    void SelectionChanged();
    void Draw(const DRAWITEMSTRUCT& item) const;

private:
    static LRESULT CALLBACK ListProc(HWND list, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR self);
    [[nodiscard]] RECT BoxOf(const RECT& line) const;
    void Toggle(int row);

    HWND m_list = nullptr;
    UINT m_dpi = 96;
    std::vector<std::string> m_lines;
    std::function<void()> m_click;
    std::function<void()> m_clickCheck;
};

} // namespace norvane

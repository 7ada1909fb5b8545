#include "win32/CheckListBox.h"

#include "win32/Dpi.h"
#include "win32/WideText.h"

#include <commctrl.h>
#include <uxtheme.h>
#include <vssym32.h>

#include <algorithm>
#include <utility>

namespace norvane {
namespace {

constexpr UINT_PTR kSubclassId = 1;
// The tick box: 13 × 13 design pixels, 2 from the line's start; the text 4 after it.
constexpr int kBoxSize = 13;
constexpr int kBoxMargin = 2;
constexpr int kTextGap = 4;

} // namespace

CheckListBox::~CheckListBox() {
    // The list may have been destroyed before this object. If it still exists, the subclass has to
    // go, because it holds a raw pointer to this object.
    if (m_list != nullptr && IsWindow(m_list)) {
        RemoveWindowSubclass(m_list, ListProc, kSubclassId);
    }
}

void CheckListBox::Attach(HWND list, UINT dpi) {
    m_list = list;
    // The object's address is stored with the window, so the object must not move or be copied
    // over to another place while attached.
    SetWindowSubclass(list, ListProc, kSubclassId, reinterpret_cast<DWORD_PTR>(this));
    SetDpi(dpi);
}

void CheckListBox::OnEvents(std::function<void()> click, std::function<void()> clickCheck) {
    m_click = std::move(click);
    m_clickCheck = std::move(clickCheck);
}

void CheckListBox::SetDpi(UINT dpi) {
    m_dpi = dpi;
    SendMessageW(m_list, LB_SETITEMHEIGHT, 0, Scaled(kDesignLineHeight, dpi));
    InvalidateRect(m_list, nullptr, TRUE);
}

void CheckListBox::Clear() {
    SendMessageW(m_list, LB_RESETCONTENT, 0, 0);
    m_lines.clear();
}

void CheckListBox::AppendLine(std::string_view text, bool checked) {
    const std::wstring wide = WideFromCp1250(text);
    const LRESULT row = SendMessageW(m_list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(wide.c_str()));
    // A negative result is an error. Nothing is recorded then, which keeps m_lines in step with
    // the list box.
    if (row < 0) {
        return;
    }
    SendMessageW(m_list, LB_SETITEMDATA, static_cast<WPARAM>(row), checked ? 1 : 0);
    // Added at the end whatever row was returned, so the list box must not sort its lines.
    m_lines.emplace_back(text);
}

void CheckListBox::Refill(const std::vector<CheckLine>& lines) {
    // Every message through the subclass costs a look-up of its data (under Wine a call to its
    // server), and the list is not drawn line by line: both are off while the lines go in.
    struct Filling {
        CheckListBox& box;
        explicit Filling(CheckListBox& owner) : box(owner) {
            RemoveWindowSubclass(box.m_list, ListProc, kSubclassId);
            SendMessageW(box.m_list, WM_SETREDRAW, FALSE, 0);
        }
        ~Filling() {
            SendMessageW(box.m_list, WM_SETREDRAW, TRUE, 0);
            InvalidateRect(box.m_list, nullptr, TRUE);
            SetWindowSubclass(box.m_list, ListProc, kSubclassId, reinterpret_cast<DWORD_PTR>(&box));
        }
        Filling(const Filling&) = delete;
        Filling& operator=(const Filling&) = delete;
    } filling(*this);
    Clear();
    std::size_t characters = 0;
    for (const CheckLine& line : lines) {
        characters += line.text.size() + 1;
    }
    SendMessageW(m_list, LB_INITSTORAGE, lines.size(), static_cast<LPARAM>(characters * sizeof(wchar_t)));
    m_lines.reserve(lines.size());
    for (const CheckLine& line : lines) {
        AppendLine(line.text, line.checked);
    }
}

int CheckListBox::LineCount() const {
    return static_cast<int>(m_lines.size());
}

std::string CheckListBox::LineText(int row) const {
    return row >= 0 && row < LineCount() ? m_lines[static_cast<std::size_t>(row)] : std::string();
}

bool CheckListBox::Checked(int row) const {
    // A failed query returns LB_ERR (-1), which is not 1 and so reads as unticked.
    return row >= 0 && row < LineCount() && SendMessageW(m_list, LB_GETITEMDATA, static_cast<WPARAM>(row), 0) == 1;
}

int CheckListBox::SelectedRow() const {
    // LB_GETCURSEL gives -1 when no line is selected; Toggle ignores such a row.
    return static_cast<int>(SendMessageW(m_list, LB_GETCURSEL, 0, 0));
}

void CheckListBox::SelectionChanged() {
    if (m_click) {
        m_click();
    }
}

RECT CheckListBox::BoxOf(const RECT& line) const {
    const int size = Scaled(kBoxSize, m_dpi);
    const int left = line.left + Scaled(kBoxMargin, m_dpi);
    // Centres the box in the line: with unscaled sizes and a line from 0 to 20, the top is (20 -
    // 13) / 2 = 3 and the box spans 3 to 16.
    const int top = line.top + ((line.bottom - line.top) - size) / 2;
    return {left, top, left + size, top + size};
}

void CheckListBox::Toggle(int row) {
    if (row < 0 || row >= LineCount()) {
        return;
    }
    const bool checked = Checked(row);
    SendMessageW(m_list, LB_SETITEMDATA, static_cast<WPARAM>(row), checked ? 0 : 1);
    RECT line{};
    if (SendMessageW(m_list, LB_GETITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&line)) != LB_ERR) {
        // Repaints this line alone and without erasing, as Draw fills the whole line itself.
        InvalidateRect(m_list, &line, FALSE);
    }
    // Called after the item data has changed, so a handler that asks Checked gets the new state.
    if (m_clickCheck) {
        m_clickCheck();
    }
}

void CheckListBox::Draw(const DRAWITEMSTRUCT& item) const {
    if (item.itemID == static_cast<UINT>(-1)) {
        // An empty list with the focus: only the focus frame.
        if ((item.itemState & ODS_FOCUS) != 0) {
            DrawFocusRect(item.hDC, &item.rcItem);
        }
        return;
    }
    const int row = static_cast<int>(item.itemID);
    const bool selected = (item.itemState & ODS_SELECTED) != 0;
    const bool disabled = (item.itemState & ODS_DISABLED) != 0;
    FillRect(item.hDC, &item.rcItem, GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));

    RECT box = BoxOf(item.rcItem);
    const bool checked = Checked(row);
    bool drawn = false;
    if (const HTHEME theme = IsAppThemed() ? OpenThemeData(m_list, L"BUTTON") : nullptr) {
        const int state = checked ? (disabled ? CBS_CHECKEDDISABLED : CBS_CHECKEDNORMAL)
                                  : (disabled ? CBS_UNCHECKEDDISABLED : CBS_UNCHECKEDNORMAL);
        drawn = SUCCEEDED(DrawThemeBackground(theme, item.hDC, BP_CHECKBOX, state, &box, nullptr));
        CloseThemeData(theme);
    }
    if (!drawn) {
        DrawFrameControl(item.hDC, &box, DFC_BUTTON,
                         DFCS_BUTTONCHECK | DFCS_FLAT | (checked ? DFCS_CHECKED : 0) | (disabled ? DFCS_INACTIVE : 0));
    }

    const int length = static_cast<int>(SendMessageW(m_list, LB_GETTEXTLEN, item.itemID, 0));
    std::wstring text(static_cast<std::size_t>(std::max(length, 0)) + 1, L'\0');
    SendMessageW(m_list, LB_GETTEXT, item.itemID, reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<std::size_t>(std::max(length, 0)));
    RECT textArea = item.rcItem;
    textArea.left = box.right + Scaled(kTextGap, m_dpi);
    const int oldMode = SetBkMode(item.hDC, TRANSPARENT);
    const COLORREF oldColor = SetTextColor(item.hDC, GetSysColor(disabled   ? COLOR_GRAYTEXT
                                                                 : selected ? COLOR_HIGHLIGHTTEXT
                                                                            : COLOR_WINDOWTEXT));
    DrawTextW(item.hDC, text.c_str(), static_cast<int>(text.size()), &textArea,
              DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
    SetTextColor(item.hDC, oldColor);
    SetBkMode(item.hDC, oldMode);
    if ((item.itemState & ODS_FOCUS) != 0) {
        RECT focus = item.rcItem;
        focus.left = box.right + Scaled(kTextGap, m_dpi) / 2;
        DrawFocusRect(item.hDC, &focus);
    }
}

LRESULT CALLBACK CheckListBox::ListProc(HWND list, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                        DWORD_PTR self) {
    auto& box = *reinterpret_cast<CheckListBox*>(self);
    switch (message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
        const POINT point{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
        const LRESULT hit = SendMessageW(list, LB_ITEMFROMPOINT, 0, lParam);
        // The line is selected first (the list box tells the form), then its tick changes.
        const LRESULT result = DefSubclassProc(list, message, wParam, lParam);
        const int row = LOWORD(hit);
        RECT line{};
        if (HIWORD(hit) == 0 &&
            SendMessageW(list, LB_GETITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&line)) != LB_ERR) {
            RECT area = box.BoxOf(line);
            area.left = line.left;
            area.right += Scaled(kTextGap, box.m_dpi) / 2;
            area.top = line.top;
            area.bottom = line.bottom;
            if (PtInRect(&area, point) != FALSE) {
                box.Toggle(row);
            }
        }
        return result;
    }
    case WM_KEYDOWN:
        // With no line selected, Space does nothing: the list box would select the focus line first.
        if (wParam == VK_SPACE && box.SelectedRow() < 0) {
            return 0;
        }
        break;
    case WM_CHAR:
        // Space toggles the selected line's tick (and does not search for a line that starts with it).
        if (wParam == L' ') {
            box.Toggle(box.SelectedRow());
            return 0;
        }
        break;
    default: break;
    }
    return DefSubclassProc(list, message, wParam, lParam);
}

} // namespace norvane

#include "win32/WindowDriver.h"

#include <gtest/gtest.h>

#include <commctrl.h>

#include <utility>

namespace norvane::test {
namespace {

struct Search {
    int id;
    HWND found;
};

BOOL CALLBACK MatchId(HWND child, LPARAM lParam) {
    auto& search = *reinterpret_cast<Search*>(lParam);
    if (GetDlgCtrlID(child) == search.id) {
        search.found = child;
        return FALSE;
    }
    return TRUE;
}

std::function<void()>& ModalAction() {
    static std::function<void()> action;
    return action;
}

void CALLBACK RunModalAction(HWND, UINT, UINT_PTR timer, DWORD) {
    KillTimer(nullptr, timer);
    const std::function<void()> action = std::exchange(ModalAction(), {});
    if (action) {
        action();
    }
}

} // namespace

HWND ControlOf(HWND window, int id) {
    Search search{id, nullptr};
    EnumChildWindows(window, MatchId, reinterpret_cast<LPARAM>(&search));
    EXPECT_NE(search.found, nullptr) << "no control " << id;
    return search.found;
}

std::wstring TextOf(HWND control) {
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(control)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(control, text.data(), static_cast<int>(text.size()))));
    return text;
}

void SetTextOf(HWND control, const std::wstring& text) {
    SendMessageW(control, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

void Click(HWND button) {
    SendMessageW(button, BM_CLICK, 0, 0);
}

void PressKey(HWND focus, WPARAM key) {
    SetFocus(focus);
    PostMessageW(focus, WM_KEYDOWN, key, 1);
    PostMessageW(focus, WM_KEYUP, key, static_cast<LPARAM>(0xC0000001U));
}

void SelectLine(HWND list, int row) {
    ListView_SetItemState(list, row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
}

void ToggleTick(HWND list, int row) {
    ListView_SetCheckState(list, row, IsTicked(list, row) ? FALSE : TRUE);
}

bool IsTicked(HWND list, int row) {
    return ListView_GetCheckState(list, row) != FALSE;
}

int LineCount(HWND list) {
    return static_cast<int>(ListView_GetItemCount(list));
}

std::wstring LineText(HWND list, int row) {
    wchar_t text[256] = {};
    LVITEMW item{};
    item.iSubItem = 0;
    item.pszText = text;
    item.cchTextMax = 256;
    SendMessageW(list, LVM_GETITEMTEXTW, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
    return text;
}

void WhenModal(std::function<void()> action) {
    ModalAction() = std::move(action);
    SetTimer(nullptr, 0, 10, RunModalAction);
}

void Pump() {
    MSG message{};
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
            continue;
        }
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

ScriptedBoxes::ScriptedBoxes() {
    SetMessageBoxHandler([this](const MessageBoxRequest& request) {
        m_shown.push_back(request);
        const bool question = (request.flags & mb::ButtonsMask) == mb::YesNo;
        if (m_answers.empty()) {
            ADD_FAILURE() << "a box nobody answers: " << request.message;
            return question ? mb::IdNo : mb::IdOk;
        }
        const int answer = m_answers.front();
        m_answers.pop_front();
        return answer;
    });
}

ScriptedBoxes::~ScriptedBoxes() {
    SetMessageBoxHandler({});
    EXPECT_TRUE(m_answers.empty()) << m_answers.size() << " answers left over";
}

RecordedShell::RecordedShell() {
    SetShellOpenHandler([this](const ShellOpenRequest& request) { m_requests.push_back(request); });
}

RecordedShell::~RecordedShell() {
    SetShellOpenHandler({});
}

} // namespace norvane::test

// Norvane.exe's main window with a long list: the first window, "Add item", a tick and "Delete
// item", each from the command to an idle window. Usage: long_list_win32.exe WORKDIR COUNT...
#include "LongListData.h"

#include "update/UpdateServices.h"
#include "win32/Application.h"
#include "win32/ControlIds.h"
#include "win32/MessageLoop.h"
#include "win32/TForm1.h"

#include <windows.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace {

using norvane::bench::Figures;
using norvane::bench::Stopwatch;

// GetDlgItem looks only at direct children, so a control inside a group box is not found from the
// main window; both groups are tried first, then the window itself.
HWND ControlOf(HWND window, int id) {
    for (HWND group : {GetDlgItem(window, norvane::id::GroupBox1), GetDlgItem(window, norvane::id::GroupBox2)}) {
        if (const HWND found = GetDlgItem(group, id)) {
            return found;
        }
    }
    return GetDlgItem(window, id);
}

// Every message waiting, the paints included, has run.
void UntilIdle(HWND window) {
    // RDW_UPDATENOW has the window and its children painted before the call returns; the messages
    // still queued are handled after that.
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    norvane::ProcessPendingMessages();
}

// Clicks a row by sending the mouse messages straight to the list, so both are handled before this
// returns. The tick box is taken to be a square as high as the row at its left edge: for a row
// from (0, 0) to (400, 13), x is 0 + 13 / 2 + 1 = 7 on the box and 200 otherwise, with y = 6.
void ClickListAt(HWND list, int row, bool onTickBox) {
    RECT line{};
    SendMessageW(list, LB_GETITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&line));
    const int x = onTickBox ? line.left + (line.bottom - line.top) / 2 + 1 : (line.left + line.right) / 2;
    const LPARAM where = MAKELPARAM(x, (line.top + line.bottom) / 2);
    SendMessageW(list, WM_LBUTTONDOWN, MK_LBUTTON, where);
    SendMessageW(list, WM_LBUTTONUP, 0, where);
}

// Starting at -1 searches the whole list from the top; the match is on the full text, ignoring
// case, and LB_ERR comes back when there is none.
int RowOf(HWND list, const wchar_t* text) {
    return static_cast<int>(
        SendMessageW(list, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(text)));
}

Figures Run(const std::filesystem::path& folder) {
    Figures figures;
    std::optional<Stopwatch> watch;
    watch.emplace();
    norvane::TForm1 form(folder / "Norvane.exe", norvane::SystemUpdateServices());
    form.Show();
    UntilIdle(form.Handle());
    figures.firstWindow = watch->Milliseconds();

    const HWND list = ControlOf(form.Handle(), norvane::id::CheckListBox1);
    SetWindowTextW(ControlOf(form.Handle(), norvane::id::Eitem), L"zz added by the bench");
    SetWindowTextW(ControlOf(form.Handle(), norvane::id::Emac), L"02:00:00:00:00:FF");
    // Restarted only after both fields are filled, so the figure covers the button's command and
    // the repaint.
    watch.emplace();
    SendMessageW(ControlOf(form.Handle(), norvane::id::BitBtn2), BM_CLICK, 0, 0);
    UntilIdle(form.Handle());
    figures.add = watch->Milliseconds();

    ClickListAt(list, 0, false);
    UntilIdle(form.Handle());
    watch.emplace();
    ClickListAt(list, 0, true);
    UntilIdle(form.Handle());
    figures.tick = watch->Milliseconds();

    const int added = RowOf(list, L"zz added by the bench");
    SendMessageW(list, LB_SETCURSEL, static_cast<WPARAM>(added), 0);
    // LB_SETCURSEL does not notify the parent as a user's click would, so LBN_SELCHANGE is sent by
    // hand, directly to the form.
    SendMessageW(form.Handle(), WM_COMMAND, MAKEWPARAM(norvane::id::CheckListBox1, LBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(list));
    UntilIdle(form.Handle());
    watch.emplace();
    SendMessageW(ControlOf(form.Handle(), norvane::id::BitBtn3), BM_CLICK, 0, 0);
    UntilIdle(form.Handle());
    figures.remove = watch->Milliseconds();
    if (RowOf(list, L"zz added by the bench") != LB_ERR) {
        std::fprintf(stderr, "long_list_win32: the added item was not deleted\n");
        std::exit(1);
    }
    return figures;
}

} // namespace

int main(int argc, char** argv) {
    // Runs once, before the first form is created, and so stays outside the figures.
    norvane::InitializeWindowsApplication();
    return norvane::bench::RunCounts(argc, argv, "Win32", Run);
}

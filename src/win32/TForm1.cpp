#include "win32/TForm1.h"

#include "ProgramResources.h"
#include "win32/ControlIds.h"
#include "win32/Dpi.h"
#include "win32/MessageBox.h"
#include "win32/RunCommand.h"
#include "win32/TAbout.h"
#include "win32/TSettings.h"
#include "win32/UpdatePresenter.h"
#include "win32/WideText.h"

#include <commctrl.h>

#include <utility>

namespace norvane {
namespace {

constexpr Anchor kLeftBottom = Anchor::Left | Anchor::Bottom;
constexpr Anchor kRightBottom = Anchor::Right | Anchor::Bottom;
constexpr DWORD kEditStyle = WS_TABSTOP | ES_AUTOHSCROLL;
constexpr DWORD kLabelStyle = SS_RIGHT | SS_NOPREFIX;

WindowRect RectOf(const RECT& rect) {
    return {rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top};
}

// The offset of workspace coordinates (the normal rectangle's) from screen coordinates on the
// window's monitor: the taskbar's room at the left and top.
POINT WorkspaceOffset(HWND window) {
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    if (!GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTOPRIMARY), &monitor)) {
        return {0, 0};
    }
    return {monitor.rcWork.left - monitor.rcMonitor.left, monitor.rcWork.top - monitor.rcMonitor.top};
}

} // namespace

TForm1::TForm1(std::filesystem::path exePath, UpdateServices updates)
    : m_form(*this, std::move(exePath), std::move(updates)),
      m_updateUi(std::make_unique<UpdatePresenter>([this] { return Handle(); })) {
    CreateControls();
    RunCommand([this] { m_form.FormCreate(); });
}

TForm1::~TForm1() {
    DestroyNative();
}

void TForm1::CreateControls() {
    const HICON icon = LoadIconW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(NORVANE_IDI_PROGRAM));
    CreateForm(L"NorvaneTForm1", icon, L"Norvane", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, WS_EX_CONTROLPARENT,
               {kDesignWidth, kDesignHeight}, DesignSize::Outer, nullptr);
    const HWND form = Handle();
    // The window's own buttons first, then the groups: the order of Tab.
    AddButton(form, L"About", id::BitBtn7, {10, 363, 130, 35}, kLeftBottom, IDI_INFORMATION, true);
    AddButton(form, L"Check for updates", id::BitBtn8, {10, 411, 130, 35}, kLeftBottom, SIID_WORLD, true);
    AddButton(form, L"Settings", id::BitBtn13, {338, 363, 130, 35}, kRightBottom, IDI_WINLOGO, true);
    AddButton(form, L"Exit", id::BitBtn9, {338, 411, 130, 35}, kRightBottom, IDI_HAND, true);

    const HWND group1 =
        AddGroup(L"New/edit item:  ", id::GroupBox1, {16, 16, 448, 137}, Anchor::Left | Anchor::Top | Anchor::Right);
    AddControl(group1, L"STATIC", L"Item name:", kLabelStyle, 0, id::Label1, {8, 27, 87, 13}, kLeftTop, {}, true);
    const HWND eitem =
        AddControl(group1, L"EDIT", L"", kEditStyle, WS_EX_CLIENTEDGE, id::Eitem, {104, 24, 121, 21}, kLeftTop);
    AddControl(group1, L"STATIC", L"MAC address:", kLabelStyle, 0, id::Label2, {8, 51, 87, 13}, kLeftTop, {}, true);
    const HWND emac =
        AddControl(group1, L"EDIT", L"", kEditStyle, WS_EX_CLIENTEDGE, id::Emac, {104, 48, 121, 21}, kLeftTop);
    AddControl(group1, L"STATIC", L"Broadcast IP:", kLabelStyle, 0, id::Label3, {8, 75, 87, 13}, kLeftTop, {}, true);
    const std::wstring broadcast = WideFromCp1250(MainForm::kDefaultBroadcast);
    const HWND ebroadcast = AddControl(group1, L"EDIT", broadcast.c_str(), kEditStyle, WS_EX_CLIENTEDGE, id::Ebroadcast,
                                       {104, 72, 121, 21}, kLeftTop);
    AddControl(group1, L"STATIC", L"", SS_ETCHEDVERT, 0, id::Bevel1, {248, 12, 2, 115}, kLeftTop);
    AddControl(group1, L"STATIC", L"IP adress:", kLabelStyle, 0, id::Label4, {256, 27, 71, 13}, kLeftTop, {}, true);
    const HWND eip =
        AddControl(group1, L"EDIT", L"", kEditStyle, WS_EX_CLIENTEDGE, id::Eip, {336, 24, 105, 21}, kLeftTop);
    AddControl(group1, L"STATIC", L"Subnet mask:", kLabelStyle, 0, id::Label5, {256, 51, 71, 13}, kLeftTop, {}, true);
    const std::wstring subnet = WideFromCp1250(MainForm::kDefaultSubnet);
    const HWND esubnet = AddControl(group1, L"EDIT", subnet.c_str(), kEditStyle, WS_EX_CLIENTEDGE, id::Esubnet,
                                    {336, 48, 105, 21}, kLeftTop);
    AddButton(group1, L"Add item", id::BitBtn2, {104, 99, 97, 30}, kLeftTop, IDI_APPLICATION, false);
    AddButton(group1, L"Calculate broadcast IP", id::BitBtn4, {280, 80, 161, 30}, kLeftTop, IDI_QUESTION, false);

    const HWND group2 = AddGroup(L"Items list: ", id::GroupBox2, {16, 168, 449, 185}, kAnchorAll);
    const HWND list = AddControl(
        group2, L"LISTBOX", L"",
        WS_TABSTOP | WS_VSCROLL | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT,
        WS_EX_CLIENTEDGE, id::CheckListBox1, {16, 16, 417, 113}, kAnchorAll);
    AddButton(group2, L"Wakeup selected", id::BitBtn1, {140, 136, 169, 39}, Anchor::Bottom,
              MAKEINTRESOURCEW(NORVANE_IDI_PROGRAM), false);
    AddButton(group2, L"Delete item", id::BitBtn3, {16, 136, 97, 30}, kLeftBottom, SIID_RECYCLER, false);

    m_fields[0].Attach(eitem, true);
    m_fields[1].Attach(emac, true);
    m_fields[2].Attach(ebroadcast, true);
    m_fields[3].Attach(eip, false);
    m_fields[4].Attach(esubnet, false);
    m_list.Attach(list, Dpi());
    m_list.OnEvents([this] { RunCommand([this] { m_form.CheckListBox1Click(); }); },
                    [this] { RunCommand([this] { m_form.CheckListBox1ClickCheck(); }); });
    Relayout();
}

void TForm1::SetDialogs(TAbout* about, TSettings* settings) {
    m_form.SetDialogs(about != nullptr ? &about->Form() : nullptr, settings != nullptr ? &settings->Form() : nullptr);
}

void TForm1::Command(int control, int code) {
    if (code == EN_CHANGE) {
        for (std::size_t i = 0; i < m_fields.size(); ++i) {
            constexpr int kIds[] = {id::Eitem, id::Emac, id::Ebroadcast, id::Eip, id::Esubnet};
            if (kIds[i] == control) {
                m_fields[i].Changed();
            }
        }
        return;
    }
    if (control == id::CheckListBox1) {
        if (code == LBN_SELCHANGE) {
            m_list.SelectionChanged();
        }
        return;
    }
    if (code != BN_CLICKED) {
        return;
    }
    switch (control) {
    case id::BitBtn1: RunCommand([this] { m_form.BitBtn1Click(); }); break;
    case id::BitBtn2: RunCommand([this] { m_form.BitBtn2Click(); }); break;
    case id::BitBtn3: RunCommand([this] { m_form.BitBtn3Click(); }); break;
    case id::BitBtn4: RunCommand([this] { m_form.BitBtn4Click(); }); break;
    case id::BitBtn7: RunCommand([this] { m_form.BitBtn7Click(); }); break;
    case id::BitBtn8: RunCommand([this] { m_form.BitBtn8Click(true); }); break;
    case id::BitBtn9: RunCommand([this] { m_form.BitBtn9Click(); }); break;
    case id::BitBtn13: RunCommand([this] { m_form.BitBtn13Click(); }); break;
    default: break;
    }
}

LRESULT TForm1::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_COMMAND: Command(LOWORD(wParam), HIWORD(wParam)); return 0;
    case WM_DRAWITEM: {
        const auto& item = *reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        if (item.CtlID == static_cast<UINT>(id::CheckListBox1)) {
            m_list.Draw(item);
            return TRUE;
        }
        break;
    }
    case WM_DPICHANGED: {
        const LRESULT result = FormWindow::HandleMessage(message, wParam, lParam);
        m_list.SetDpi(Dpi());
        return result;
    }
    case WM_CLOSE:
        // A settings file that cannot be written is reported, and the window closes all the same.
        RunCommand([this] { m_form.FormClose(); });
        ShowWindow(Handle(), SW_HIDE);
        PostQuitMessage(0);
        return 0;
    default: break;
    }
    return FormWindow::HandleMessage(message, wParam, lParam);
}

void TForm1::Show(int showCommand) {
    WINDOWPLACEMENT placement{};
    placement.length = sizeof placement;
    GetWindowPlacement(Handle(), &placement);
    RECT outer{};
    GetWindowRect(Handle(), &outer);
    const POINT offset = WorkspaceOffset(Handle());
    OffsetRect(&outer, -offset.x, -offset.y);
    placement.rcNormalPosition = outer;
    placement.flags = 0;
    switch (m_pendingState) {
    case WindowState::Maximized: placement.showCmd = SW_SHOWMAXIMIZED; break;
    case WindowState::Minimized: placement.showCmd = SW_SHOWMINIMIZED; break;
    case WindowState::Normal:
        placement.showCmd = static_cast<UINT>(showCommand == SW_SHOWDEFAULT ? SW_SHOWNORMAL : showCommand);
        break;
    }
    m_shown = true;
    SetWindowPlacement(Handle(), &placement);
    UpdateWindow(Handle());
}

FieldView& TForm1::Field(MainField field) {
    return m_fields.at(static_cast<std::size_t>(field));
}

CheckListView& TForm1::List() {
    return m_list;
}

UpdateUi& TForm1::Updates() {
    return *m_updateUi;
}

int TForm1::ShowMessageBox(std::string_view message, std::string_view caption, unsigned flags) {
    return ::norvane::ShowMessageBox(message, caption, flags);
}

void TForm1::SetCaption(std::string_view caption) {
    SetWindowTextW(Handle(), WideFromCp1250(caption).c_str());
}

std::string TForm1::Caption() const {
    return Cp1250FromWide(WindowText(Handle()));
}

int TForm1::ToDesign(int pixels) const {
    return MulDiv(pixels, static_cast<int>(kDesignDpi), static_cast<int>(Dpi()));
}

WindowRect TForm1::ToDesign(const WindowRect& pixels) const {
    return {ToDesign(pixels.left), ToDesign(pixels.top), ToDesign(pixels.width), ToDesign(pixels.height)};
}

WindowSize TForm1::ScreenSize() const {
    return {ToDesign(GetSystemMetrics(SM_CXSCREEN)), ToDesign(GetSystemMetrics(SM_CYSCREEN))};
}

WindowRect TForm1::NormalRect() const {
    return ToDesign(NormalPixels());
}

WindowRect TForm1::NormalPixels() const {
    if (!m_shown) {
        return OuterPixels();
    }
    WINDOWPLACEMENT placement{};
    placement.length = sizeof placement;
    GetWindowPlacement(Handle(), &placement);
    RECT normal = placement.rcNormalPosition;
    const POINT offset = WorkspaceOffset(Handle());
    OffsetRect(&normal, offset.x, offset.y);
    return RectOf(normal);
}

WindowRect TForm1::RestoredRect() const {
    if (!m_shown) {
        return OuterRect();
    }
    if (IsZoomed(Handle())) {
        return OuterRect();
    }
    WINDOWPLACEMENT placement{};
    placement.length = sizeof placement;
    GetWindowPlacement(Handle(), &placement);
    if (IsIconic(Handle()) && (placement.flags & WPF_RESTORETOMAXIMIZED) != 0) {
        // The maximized rectangle: the monitor's work area with the sizing frame outside it.
        MONITORINFO monitor{};
        monitor.cbSize = sizeof monitor;
        GetMonitorInfoW(MonitorFromWindow(Handle(), MONITOR_DEFAULTTOPRIMARY), &monitor);
        RECT maximized = monitor.rcWork;
        const UINT dpi = Dpi();
        const int frameX = MetricAt(SM_CXSIZEFRAME, dpi) + MetricAt(SM_CXPADDEDBORDER, dpi);
        const int frameY = MetricAt(SM_CYSIZEFRAME, dpi) + MetricAt(SM_CXPADDEDBORDER, dpi);
        InflateRect(&maximized, frameX, frameY);
        return ToDesign(RectOf(maximized));
    }
    return NormalRect();
}

WindowRect TForm1::OuterRect() const {
    return ToDesign(OuterPixels());
}

WindowRect TForm1::OuterPixels() const {
    RECT outer{};
    GetWindowRect(Handle(), &outer);
    return RectOf(outer);
}

void TForm1::SetNormalRect(const RECT& screen) {
    if (!m_shown || (!IsZoomed(Handle()) && !IsIconic(Handle()))) {
        SetWindowPos(Handle(), nullptr, screen.left, screen.top, screen.right - screen.left, screen.bottom - screen.top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
        return;
    }
    WINDOWPLACEMENT placement{};
    placement.length = sizeof placement;
    GetWindowPlacement(Handle(), &placement);
    RECT normal = screen;
    const POINT offset = WorkspaceOffset(Handle());
    OffsetRect(&normal, -offset.x, -offset.y);
    placement.rcNormalPosition = normal;
    placement.showCmd = IsIconic(Handle()) ? SW_SHOWMINNOACTIVE : SW_SHOWMAXIMIZED;
    SetWindowPlacement(Handle(), &placement);
}

void TForm1::MoveTo(WindowPoint topLeft) {
    const WindowRect normal = NormalPixels();
    const int left = Scaled(topLeft.left, Dpi());
    const int top = Scaled(topLeft.top, Dpi());
    SetNormalRect({left, top, left + normal.width, top + normal.height});
}

void TForm1::Resize(WindowSize outer) {
    const WindowRect normal = NormalPixels();
    SetNormalRect(
        {normal.left, normal.top, normal.left + Scaled(outer.width, Dpi()), normal.top + Scaled(outer.height, Dpi())});
}

WindowState TForm1::State() const {
    if (!m_shown) {
        return m_pendingState;
    }
    return IsIconic(Handle())   ? WindowState::Minimized
           : IsZoomed(Handle()) ? WindowState::Maximized
                                : WindowState::Normal;
}

void TForm1::SetState(WindowState state) {
    if (!m_shown) {
        m_pendingState = state;
        return;
    }
    ShowWindow(Handle(), state == WindowState::Minimized   ? SW_MINIMIZE
                         : state == WindowState::Maximized ? SW_MAXIMIZE
                                                           : SW_RESTORE);
}

void TForm1::Close() {
    SendMessageW(Handle(), WM_CLOSE, 0, 0);
}

} // namespace norvane

#include "win32/TForm1.h"

#include "ProgramResources.h"
#include "forms/MainWindowDesign.h"
#include "win32/ControlIds.h"
#include "win32/Dpi.h"
#include "win32/MessageBox.h"
#include "win32/RunCommand.h"
#include "win32/TAbout.h"
#include "win32/TSettings.h"
#include "win32/UpdatePresenter.h"
#include "win32/WideText.h"

#include <commctrl.h>

#include <map>
#include <stdexcept>
#include <string_view>
#include <utility>

namespace norvane {
namespace {

constexpr DWORD kEditStyle = WS_TABSTOP | ES_AUTOHSCROLL;
constexpr DWORD kListStyle =
    WS_TABSTOP | WS_VSCROLL | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT;

// The fields in the order of MainField; the first ones are the item's, the rest the calculator's.
constexpr std::string_view kFieldNames[] = {"Eitem", "Emac", "Ebroadcast", "Eip", "Esubnet"};
constexpr std::size_t kItemFields = 3;

// The picture that says what a button does: a system icon, the program's own, or a shell stock one.
struct ButtonPicture {
    std::string_view button;
    const wchar_t* icon; // null: the stock picture
    SHSTOCKICONID stock;
};

const ButtonPicture& PictureOf(std::string_view button) {
    static const ButtonPicture kPictures[] = {
        {"BitBtn7", IDI_INFORMATION, {}},
        {"BitBtn8", nullptr, SIID_WORLD},
        {"BitBtn13", IDI_WINLOGO, {}},
        {"BitBtn9", IDI_HAND, {}},
        {"BitBtn2", IDI_APPLICATION, {}},
        {"BitBtn4", IDI_QUESTION, {}},
        {"BitBtn1", MAKEINTRESOURCEW(NORVANE_IDI_PROGRAM), {}},
        {"BitBtn3", nullptr, SIID_RECYCLER},
    };
    for (const ButtonPicture& picture : kPictures) {
        if (picture.button == button) {
            return picture;
        }
    }
    throw std::out_of_range("no picture for this button");
}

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
               {kMainWindowOuter.width, kMainWindowOuter.height}, DesignSize::Outer, nullptr);
    const HWND form = Handle();
    std::map<std::string_view, HWND> made;
    for (const ControlDesign& design : kMainWindowControls) {
        const HWND parent = design.parent.empty() ? form : made.at(design.parent);
        made.emplace(design.name, AddDesigned(parent, design));
    }

    for (std::size_t i = 0; i < m_fields.size(); ++i) {
        m_fields[i].Attach(made.at(kFieldNames[i]), i < kItemFields);
    }
    m_list.Attach(made.at("CheckListBox1"), Dpi());
    m_list.OnEvents([this] { RunCommand([this] { m_form.CheckListBox1Click(); }); },
                    [this] { RunCommand([this] { m_form.CheckListBox1ClickCheck(); }); });
    Relayout();
}

HWND TForm1::AddDesigned(HWND parent, const ControlDesign& design) {
    const int control = id::MainWindow(design.name);
    const std::wstring caption = WideFromCp1250(design.caption);
    const DesignRect rect = ToDesignRect(design.rect);
    switch (design.kind) {
    case ControlKind::Group: return AddGroup(caption.c_str(), control, rect, design.anchors);
    case ControlKind::Label:
        return AddControl(parent, L"STATIC", caption.c_str(), LabelStyle(design.align), 0, control, rect,
                          design.anchors, {}, true);
    case ControlKind::Edit:
        return AddControl(parent, L"EDIT", caption.c_str(), kEditStyle, WS_EX_CLIENTEDGE, control, rect,
                          design.anchors);
    case ControlKind::Bevel: return AddControl(parent, L"STATIC", L"", SS_ETCHEDVERT, 0, control, rect, design.anchors);
    case ControlKind::CheckList:
        return AddControl(parent, L"LISTBOX", L"", kListStyle, WS_EX_CLIENTEDGE, control, rect, design.anchors);
    case ControlKind::Button: break;
    case ControlKind::CheckBox:
    case ControlKind::Image:
    case ControlKind::Link:
    case ControlKind::ReadOnlyLine:
    case ControlKind::Memo: throw std::logic_error("the main window has no such control");
    }
    const ButtonPicture& picture = PictureOf(design.name);
    return picture.icon != nullptr
               ? AddButton(parent, caption.c_str(), control, rect, design.anchors, picture.icon, design.handCursor)
               : AddButton(parent, caption.c_str(), control, rect, design.anchors, picture.stock, design.handCursor);
}

void TForm1::SetDialogs(TAbout* about, TSettings* settings) {
    m_form.SetDialogs(about != nullptr ? &about->Form() : nullptr, settings != nullptr ? &settings->Form() : nullptr);
}

void TForm1::Command(int control, int code) {
    if (code == EN_CHANGE) {
        for (std::size_t i = 0; i < m_fields.size(); ++i) {
            if (id::MainWindow(kFieldNames[i]) == control) {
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

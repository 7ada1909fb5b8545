#include "win32/TAbout.h"

#include "ProgramResources.h"
#include "win32/ControlIds.h"
#include "win32/DesignFont.h"
#include "win32/Dpi.h"
#include "win32/RunCommand.h"
#include "win32/ShellOpen.h"
#include "win32/WideText.h"

#include <commctrl.h>

namespace norvane {
namespace {

constexpr UINT_PTR kHoverId = 0x484F5652;
constexpr COLORREF kNavy = RGB(0, 0, 128);
constexpr COLORREF kBlue = RGB(0, 0, 255);

constexpr FontLook PixelFont(int pixels, bool bold = false, bool underline = false) {
    return FontLook{.points = 0, .pixels = pixels, .bold = bold, .underline = underline};
}

} // namespace

TAbout::TAbout(HWND owner) : m_form(*this) {
    // A tool window: a narrow caption bar with a close button only, and a fixed size.
    CreateDialogWindow(L"NorvaneTAbout", L"About", WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN,
                       WS_EX_TOOLWINDOW, {kClientWidth, kClientHeight}, DesignSize::Client, owner);
    const HWND dialog = Handle();
    const HWND image =
        AddControl(dialog, L"STATIC", nullptr, SS_ICON | SS_REALSIZECONTROL, 0, id::Image1, {16, 16, 32, 32}, kLeftTop);
    const int iconSize = Scaled(32, Dpi());
    m_icon = LoadPicture(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(NORVANE_IDI_PROGRAM), iconSize);
    if (m_icon != nullptr) {
        SendMessageW(image, STM_SETICON, reinterpret_cast<WPARAM>(m_icon), 0);
    }
    constexpr DWORD kLabel = SS_NOPREFIX;
    AddControl(dialog, L"STATIC", L"", kLabel, 0, id::AboutLabel5, {56, 16, 48, 16}, kLeftTop, PixelFont(13, true),
               true);
    AddControl(dialog, L"STATIC", L"", kLabel, 0, id::AboutLabel2, {56, 35, 32, 13}, kLeftTop, PixelFont(12), true);
    AddControl(dialog, L"STATIC", L"e-mail:", kLabel | SS_RIGHT, 0, id::AboutLabel4, {56, 56, 30, 13}, kLeftTop,
               PixelFont(12), true);
    const HWND mail = AddControl(dialog, L"STATIC", L"", kLabel | SS_NOTIFY, 0, id::AboutLabel3, {90, 56, 39, 13},
                                 kLeftTop, PixelFont(11, true), true);
    AddControl(dialog, L"STATIC", L"web:", kLabel | SS_RIGHT, 0, id::AboutLabel6, {63, 72, 23, 13}, kLeftTop,
               PixelFont(12), true);
    const HWND web = AddControl(dialog, L"STATIC", L"", kLabel | SS_NOTIFY, 0, id::AboutLabel7, {90, 72, 39, 13},
                                kLeftTop, PixelFont(11, true), true);
    AddControl(dialog, L"STATIC", L"data:", kLabel | SS_RIGHT, 0, id::AboutLabel8, {56, 88, 30, 13}, kLeftTop,
               PixelFont(12), true);
    // A line that reads like a label, holding the whole path: a long one scrolls, and copies whole.
    AddControl(dialog, L"EDIT", L"", ES_READONLY | ES_AUTOHSCROLL, 0, id::AboutLabel9, {90, 88, 327, 13}, kLeftTop,
               PixelFont(11));
    AddControl(dialog, L"STATIC", L"", SS_ETCHEDHORZ, 0, id::AboutBevel1, {16, 104, 401, 2}, kLeftTop);
    AddControl(dialog, L"STATIC", L"", kLabel | SS_CENTER, 0, id::AboutLabel1, {56, 120, 321, 21}, kLeftTop,
               PixelFont(13, true));
    FontLook memo = PixelFont(12);
    memo.face = L"Courier New";
    memo.charset = EASTEUROPE_CHARSET;
    AddControl(dialog, L"EDIT", L"", ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL | WS_VSCROLL | WS_TABSTOP,
               WS_EX_CLIENTEDGE, id::Memo1, {14, 149, 403, 276}, kLeftTop, memo);
    AddButton(dialog, L"OK", id::Button1, {176, 440, 75, 25}, kLeftTop, nullptr, true);
    SetDefaultButton(id::Button1);
    for (const HWND link : {mail, web}) {
        UseHandCursor(link);
        SetWindowSubclass(link, LinkHover, kHoverId, reinterpret_cast<DWORD_PTR>(this));
    }
    Relayout();
}

TAbout::~TAbout() {
    DestroyNative();
    if (m_icon != nullptr) {
        DestroyIcon(m_icon);
    }
}

void TAbout::Fill(const AboutContents& contents) {
    const auto set = [this](int control, std::string_view text) {
        SetWindowTextW(Control(control), WideFromCp1250(text).c_str());
    };
    set(id::AboutLabel2, contents.copyright);
    set(id::AboutLabel3, contents.email);
    set(id::AboutLabel5, contents.nameAndVersion);
    set(id::AboutLabel7, contents.webSite);
    RefitTexts();
    set(id::AboutLabel1, contents.historyHeading);
    std::wstring history;
    for (const std::string& line : contents.history) {
        if (!history.empty()) {
            history += L"\r\n";
        }
        history += WideFromCp1250(line);
    }
    SetWindowTextW(Control(id::Memo1), history.c_str());
    SetWindowTextW(Control(id::AboutLabel9), contents.dataFolder.c_str());
    // Every opening shows the data folder from its start, nothing selected.
    SendMessageW(Control(id::AboutLabel9), EM_SETSEL, 0, 0);
}

void TAbout::OpenAddress(std::string_view address) {
    ShellOpen(address, Handle());
}

void TAbout::Label3MouseEnter(HWND label) {
    SetControlFont(label, PixelFont(11, true, true));
}

void TAbout::Label3MouseLeave(HWND label) {
    SetControlFont(label, PixelFont(11, true, false));
}

LRESULT CALLBACK TAbout::LinkHover(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR self) {
    auto* about = reinterpret_cast<TAbout*>(self);
    if (message == WM_MOUSEMOVE && GetPropW(hwnd, L"NorvaneHover") == nullptr) {
        SetPropW(hwnd, L"NorvaneHover", reinterpret_cast<HANDLE>(static_cast<INT_PTR>(1)));
        TRACKMOUSEEVENT track{};
        track.cbSize = sizeof track;
        track.dwFlags = TME_LEAVE;
        track.hwndTrack = hwnd;
        TrackMouseEvent(&track);
        about->Label3MouseEnter(hwnd);
    } else if (message == WM_MOUSELEAVE) {
        RemovePropW(hwnd, L"NorvaneHover");
        about->Label3MouseLeave(hwnd);
    } else if (message == WM_NCDESTROY) {
        RemovePropW(hwnd, L"NorvaneHover");
    }
    return DefSubclassProc(hwnd, message, wParam, lParam);
}

LRESULT TAbout::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_COMMAND: {
        const int control = LOWORD(wParam);
        if (control == id::Button1 && HIWORD(wParam) == BN_CLICKED) {
            RunCommand([this] { m_form.Button1Click(); });
        } else if ((control == id::AboutLabel3 || control == id::AboutLabel7) && HIWORD(wParam) == STN_CLICKED) {
            RunCommand(
                [this, control] { m_form.Label3Click(control == id::AboutLabel3 ? AboutLink::Mail : AboutLink::Web); });
        }
        return 0;
    }
    case WM_CTLCOLORSTATIC: {
        const auto dc = reinterpret_cast<HDC>(wParam);
        const int control = GetDlgCtrlID(reinterpret_cast<HWND>(lParam));
        if (control == id::Memo1) {
            SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
            SetBkColor(dc, GetSysColor(COLOR_WINDOW));
            return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_WINDOW));
        }
        if (control == id::AboutLabel5 || control == id::AboutLabel1) {
            SetTextColor(dc, kNavy);
        } else if (control == id::AboutLabel3 || control == id::AboutLabel7) {
            SetTextColor(dc, kBlue);
        } else {
            SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
        }
        SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
        return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
    }
    case WM_SHOWWINDOW:
        // A link the pointer rested on while the dialog closed gets no leave message; its hover ends here.
        if (wParam == FALSE) {
            for (const int link : {id::AboutLabel3, id::AboutLabel7}) {
                RemovePropW(Control(link), L"NorvaneHover");
                Label3MouseLeave(Control(link));
            }
        }
        break;
    default: break;
    }
    return ModalDialog::HandleMessage(message, wParam, lParam);
}

} // namespace norvane

#include "win32/TAbout.h"

#include "ProgramResources.h"
#include "forms/AboutDesign.h"
#include "win32/ControlIds.h"
#include "win32/DesignFont.h"
#include "win32/Dpi.h"
#include "win32/RunCommand.h"
#include "win32/ShellOpen.h"
#include "win32/WideText.h"

#include <commctrl.h>

#include <optional>
#include <string>
#include <string_view>

namespace norvane {
namespace {

// Windows tells a control's subclasses apart by procedure and ID together.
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
                       WS_EX_TOOLWINDOW, {kAboutClient.width, kAboutClient.height}, DesignSize::Client, owner);
    const HWND dialog = Handle();
    const auto add = [this, dialog](std::string_view name, const wchar_t* className, DWORD style, DWORD exStyle,
                                    bool fitText = false) {
        const ControlDesign& design = DesignOf(kAboutControls, name);
        const std::wstring caption = WideFromCp1250(design.caption);
        const std::optional<FontLook> font =
            design.font.pixels != 0 ? std::optional(PixelFont(design.font.pixels, design.font.bold)) : std::nullopt;
        // An icon control's text would name an icon resource: it gets none.
        const wchar_t* text = design.kind == ControlKind::Image ? nullptr : caption.c_str();
        return AddControl(dialog, className, text, style, exStyle, id::About(name), ToDesignRect(design.rect),
                          design.anchors, font, fitText);
    };
    const HWND image = add("Image1", L"STATIC", SS_ICON | SS_REALSIZECONTROL, 0);
    const int iconSize = Scaled(DesignOf(kAboutControls, "Image1").rect.width, Dpi());
    m_icon = LoadPicture(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(NORVANE_IDI_PROGRAM), iconSize);
    if (m_icon != nullptr) {
        SendMessageW(image, STM_SETICON, reinterpret_cast<WPARAM>(m_icon), 0);
    }
    const auto label = [](std::string_view name) { return LabelStyle(DesignOf(kAboutControls, name).align); };
    add("Label5", L"STATIC", label("Label5"), 0, true);
    add("Label2", L"STATIC", label("Label2"), 0, true);
    add("Label4", L"STATIC", label("Label4"), 0, true);
    const HWND mail = add("Label3", L"STATIC", label("Label3") | SS_NOTIFY, 0, true);
    add("Label6", L"STATIC", label("Label6"), 0, true);
    const HWND web = add("Label7", L"STATIC", label("Label7") | SS_NOTIFY, 0, true);
    add("Label8", L"STATIC", label("Label8"), 0, true);
    // A line that reads like a label, holding the whole path: a long one scrolls, and copies whole.
    add("Label9", L"EDIT", ES_READONLY | ES_AUTOHSCROLL, 0);
    add("Bevel1", L"STATIC", SS_ETCHEDHORZ, 0);
    add("Label1", L"STATIC", label("Label1"), 0);
    const ControlDesign& memo = DesignOf(kAboutControls, "Memo1");
    FontLook memoFont = PixelFont(memo.font.pixels, memo.font.bold);
    memoFont.face = L"Courier New";
    memoFont.charset = EASTEUROPE_CHARSET;
    AddControl(dialog, L"EDIT", L"", ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL | WS_VSCROLL | WS_TABSTOP,
               WS_EX_CLIENTEDGE, id::Memo1, ToDesignRect(memo.rect), memo.anchors, memoFont);
    const ControlDesign& ok = DesignOf(kAboutControls, "Button1");
    AddButton(dialog, WideFromCp1250(ok.caption).c_str(), id::Button1, ToDesignRect(ok.rect), ok.anchors, nullptr,
              ok.handCursor);
    SetDefaultButton(id::Button1);
    for (const HWND link : {mail, web}) {
        UseHandCursor(link); // both links' design asks for it
        SetWindowSubclass(link, LinkHover, kHoverId, reinterpret_cast<DWORD_PTR>(this));
    }
    Relayout();
}

// The window goes first: the picture control must not outlive its icon, nor the links the object
// that LinkHover points to.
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
    // The four labels set above fit their texts, so they are measured again once all of them are
    // in. The heading below has a fixed width and centres its text, so it needs no refit.
    RefitTexts();
    set(id::AboutLabel1, contents.historyHeading);
    std::wstring history;
    for (const std::string& line : contents.history) {
        if (!history.empty()) {
            // An edit control breaks lines at CR LF; the pair goes between lines, with none after
            // the last.
            history += L"\r\n";
        }
        history += WideFromCp1250(line);
    }
    SetWindowTextW(Control(id::Memo1), history.c_str());
    // The folder is wide text already and skips the Windows-1250 conversion, so characters outside
    // that code page survive.
    SetWindowTextW(Control(id::AboutLabel9), contents.dataFolder.c_str());
    // Every opening shows the data folder from its start, nothing selected.
    SendMessageW(Control(id::AboutLabel9), EM_SETSEL, 0, 0);
}

void TAbout::OpenAddress(std::string_view address) {
    // The dialog itself is the owner of whatever the shell shows, such as an error message.
    ShellOpen(address, Handle());
}

void TAbout::Label3MouseEnter(HWND label) {
    // Serves both links. Size and weight match the font given at creation, so only the underline
    // changes.
    SetControlFont(label, PixelFont(11, true, true));
}

void TAbout::Label3MouseLeave(HWND label) {
    SetControlFont(label, PixelFont(11, true, false));
}

// Turns the raw mouse messages of a link into one enter and one leave. The property marks a link
// as entered, so the moves that follow do not set the font again.
LRESULT CALLBACK TAbout::LinkHover(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR self) {
    auto* about = reinterpret_cast<TAbout*>(self);
    if (message == WM_MOUSEMOVE && GetPropW(hwnd, L"NorvaneHover") == nullptr) {
        SetPropW(hwnd, L"NorvaneHover", reinterpret_cast<HANDLE>(static_cast<INT_PTR>(1)));
        TRACKMOUSEEVENT track{};
        track.cbSize = sizeof track;
        track.dwFlags = TME_LEAVE;
        track.hwndTrack = hwnd;
        // A leave request is used up by the WM_MOUSELEAVE it brings, so each new entry has to ask
        // again.
        TrackMouseEvent(&track);
        about->Label3MouseEnter(hwnd);
    } else if (message == WM_MOUSELEAVE) {
        RemovePropW(hwnd, L"NorvaneHover");
        about->Label3MouseLeave(hwnd);
    } else if (message == WM_NCDESTROY) {
        // A window's properties must be removed before it is gone, and this is its last message.
        RemovePropW(hwnd, L"NorvaneHover");
    }
    return DefSubclassProc(hwnd, message, wParam, lParam);
}

LRESULT TAbout::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_COMMAND: {
        const int control = LOWORD(wParam);
        if (control == id::Button1 && HIWORD(wParam) == BN_CLICKED) {
            // An error in the click is shown in a box, and the dialog stays usable.
            RunCommand([this] { m_form.Button1Click(); });
        } else if ((control == id::AboutLabel3 || control == id::AboutLabel7) && HIWORD(wParam) == STN_CLICKED) {
            RunCommand(
                [this, control] { m_form.Label3Click(control == id::AboutLabel3 ? AboutLink::Mail : AboutLink::Web); });
        }
        return 0;
    }
    // Read-only edit controls ask for their colours here too, not through WM_CTLCOLOREDIT. The
    // history box therefore gets the window colours back, while the data folder falls through to
    // the button face and looks like a label.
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
        // System colour brushes belong to Windows, so they can be handed out at each paint without
        // being deleted.
        return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
    }
    case WM_SHOWWINDOW:
        // A link the pointer rested on while the dialog closed gets no leave message; its hover ends here.
        if (wParam == FALSE) {
            // Both links are reset without asking which one was hovered; the other just gets the
            // look it already has.
            for (const int link : {id::AboutLabel3, id::AboutLabel7}) {
                RemovePropW(Control(link), L"NorvaneHover");
                Label3MouseLeave(Control(link));
            }
        }
        // The base class still has to see the message.
        break;
    default: break;
    }
    return ModalDialog::HandleMessage(message, wParam, lParam);
}

} // namespace norvane

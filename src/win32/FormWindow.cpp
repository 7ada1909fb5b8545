#include "win32/FormWindow.h"

#include "win32/Dpi.h"
#include "win32/WideText.h"

#include <commctrl.h>
#include <shlobj.h>

#include <algorithm>

namespace norvane {
namespace {

// The group boxes' own window procedure, which they all share.
WNDPROC& GroupBoxProc() {
    static WNDPROC proc = nullptr;
    return proc;
}

// Sends a group box's notifications, and its owner-drawn controls' requests to draw, on to the window, which
// handles every control's. Set as the window procedure, not as a ComCtl32 subclass, which looks up its
// data at every message: a list refilled with thousands of lines sends as many WM_DELETEITEM here.
LRESULT CALLBACK ForwardToWindow(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_COMMAND || message == WM_NOTIFY || message == WM_DRAWITEM) {
        return SendMessageW(GetAncestor(hwnd, GA_ROOT), message, wParam, lParam);
    }
    // A group box draws its frame and caption alone; behind its controls goes the window's face.
    if (message == WM_ERASEBKGND) {
        RECT all{};
        GetClientRect(hwnd, &all);
        FillRect(reinterpret_cast<HDC>(wParam), &all, GetSysColorBrush(COLOR_BTNFACE));
        return 1;
    }
    return CallWindowProcW(GroupBoxProc(), hwnd, message, wParam, lParam);
}

using LoadIconWithScaleDownFunction = HRESULT(WINAPI*)(HINSTANCE, PCWSTR, int, int, HICON*);
constexpr int kButtonPicture = 16;

} // namespace

// The caller owns the icon returned and must destroy it; null means the picture could not be
// loaded.
HICON LoadPicture(HINSTANCE instance, const wchar_t* name, int size) {
    // ComCtl32 v6 scales the nearest larger picture down; older versions lack the call.
    static const auto scaleDown = reinterpret_cast<LoadIconWithScaleDownFunction>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"comctl32.dll"), "LoadIconWithScaleDown")));
    HICON icon = nullptr;
    if (scaleDown != nullptr && SUCCEEDED(scaleDown(instance, name, size, size, &icon)) && icon != nullptr) {
        return icon;
    }
    const auto shared = static_cast<HICON>(LoadImageW(instance, name, IMAGE_ICON, 0, 0, LR_DEFAULTSIZE | LR_SHARED));
    // A shared icon must not be destroyed, so the caller gets a copy of its own.
    return shared != nullptr ? static_cast<HICON>(CopyImage(shared, IMAGE_ICON, size, size, 0)) : nullptr;
}

FormWindow::~FormWindow() {
    // The window goes first, while the icons and fonts its controls use still exist.
    DestroyNative();
    for (HICON icon : m_icons) {
        DestroyIcon(icon);
    }
}

void FormWindow::CreateForm(const wchar_t* className, HICON icon, const wchar_t* title, DWORD style, DWORD exStyle,
                            SIZE design, DesignSize kind, HWND owner) {
    RegisterClassOnce(className, icon);
    m_style = style;
    m_exStyle = exStyle;
    m_design = design;
    m_kind = kind;
    // Placed by its opener; the monitor it is created on decides its DPI.
    CreateNative(className, exStyle, title, style, {0, 0, 0, 0}, owner);
    // The window is created with no size because its DPI is known only once it exists; the outer
    // size follows from that.
    m_dpi = DpiOf(Handle());
    const SIZE outer = DesignOuter();
    SetWindowPos(Handle(), nullptr, 0, 0, outer.cx, outer.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    m_font = MakeFont({}, m_dpi);
}

SIZE FormWindow::DesignClient() const {
    if (m_kind == DesignSize::Client) {
        return {Scaled(m_design.cx, m_dpi), Scaled(m_design.cy, m_dpi)};
    }
    SIZE frame = FrameSize(m_style, m_exStyle, m_dpi);
    // The frame the system drew, where it differs from what it says it draws at this DPI.
    RECT outer{};
    RECT client{};
    // A minimized window has no usable client area, so the computed frame stands then. With an
    // outer design of 400 by 300 and a frame of 16 by 39, the client area is 384 by 261.
    if (Handle() != nullptr && !IsIconic(Handle()) && GetWindowRect(Handle(), &outer) &&
        GetClientRect(Handle(), &client) && client.right > 0) {
        frame = {(outer.right - outer.left) - client.right, (outer.bottom - outer.top) - client.bottom};
    }
    return {Scaled(m_design.cx, m_dpi) - frame.cx, Scaled(m_design.cy, m_dpi) - frame.cy};
}

SIZE FormWindow::DesignOuter() const {
    if (m_kind == DesignSize::Outer) {
        return {Scaled(m_design.cx, m_dpi), Scaled(m_design.cy, m_dpi)};
    }
    const SIZE frame = FrameSize(m_style, m_exStyle, m_dpi);
    return {Scaled(m_design.cx, m_dpi) + frame.cx, Scaled(m_design.cy, m_dpi) + frame.cy};
}

HWND FormWindow::AddControl(HWND parent, const wchar_t* className, const wchar_t* text, DWORD style, DWORD exStyle,
                            int id, DesignRect design, Anchor anchors, const std::optional<FontLook>& font,
                            bool fitText) {
    Font own;
    if (font) {
        own = MakeFont(*font, m_dpi);
    }
    const HFONT used = font ? own.Get() : m_font.Get();
    const RECT pixels = Layout::Place(design, kLeftTop, {0, 0}, {0, 0}, m_dpi);
    const HWND control =
        CreateWindowExW(exStyle, className, text, WS_CHILD | WS_VISIBLE | style, pixels.left, pixels.top,
                        pixels.right - pixels.left, pixels.bottom - pixels.top, parent,
                        reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleW(nullptr), nullptr);
    SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(used), FALSE);
    if (font) {
        // Moving the Font hands over the same handle, so the one the control was just given stays
        // valid for as long as this entry keeps it.
        m_fonts.push_back({control, *font, std::move(own)});
    }
    m_layout.Add(control, design, anchors);
    m_controls.push_back(control);
    if (fitText) {
        // The design rectangle is stored as given, so every later fit starts from it and a shorter
        // text can shrink the control again. Fitted asks the control for its font, so WM_SETFONT
        // must have been sent by now.
        m_fits.push_back({control, design});
        m_layout.SetDesign(control, Fitted(m_fits.back()));
        const RECT fitted = Layout::Place(Fitted(m_fits.back()), kLeftTop, {0, 0}, {0, 0}, m_dpi);
        SetWindowPos(control, nullptr, fitted.left, fitted.top, fitted.right - fitted.left, fitted.bottom - fitted.top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
    }
    return control;
}

DesignRect FormWindow::Fitted(const FitToText& fit) const {
    const std::wstring text = WindowText(fit.control);
    const auto font = reinterpret_cast<HFONT>(SendMessageW(fit.control, WM_GETFONT, 0, 0));
    const SIZE extent = TextExtent(font, text.c_str(), static_cast<int>(text.size()));
    wchar_t className[16] = {};
    GetClassNameW(fit.control, className, 16);
    // A check box's text starts after its box.
    const int box = _wcsicmp(className, L"BUTTON") == 0 ? MetricAt(SM_CXMENUCHECK, m_dpi) + Scaled(6, m_dpi) : 0;
    // Back to design pixels, rounded up so that nothing is cut.
    const int dpi = static_cast<int>(m_dpi);
    // At 144 DPI a text 100 pixels wide gives 101 * 96 / 144 = 67, plus 1 is 68 design pixels,
    // which scale to 102.
    const int width = (extent.cx + box + 1) * static_cast<int>(kDesignDpi) / dpi + 1;
    const int height = (extent.cy + 1) * static_cast<int>(kDesignDpi) / dpi + 1;
    DesignRect design = fit.design;
    const int extra = std::max(0, width - design.width);
    // Right-aligned text keeps its right edge and grows to the left: left 50, width 30 and a
    // needed 36 give left 44, width 36. The test of box keeps buttons out, whose style bits mean
    // other things.
    if ((GetWindowLongPtrW(fit.control, GWL_STYLE) & SS_TYPEMASK) == SS_RIGHT && box == 0) {
        design.left -= extra;
    }
    design.width += extra;
    design.height = std::max(design.height, height);
    return design;
}

HWND FormWindow::AddGroup(const wchar_t* text, int id, DesignRect design, Anchor anchors) {
    const HWND group = AddControl(Handle(), L"BUTTON", text, BS_GROUPBOX, WS_EX_CONTROLPARENT, id, design, anchors);
    const auto own =
        reinterpret_cast<WNDPROC>(SetWindowLongPtrW(group, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&ForwardToWindow)));
    if (GroupBoxProc() == nullptr) {
        GroupBoxProc() = own;
    }
    m_groups.push_back({group, design});
    return group;
}

HWND FormWindow::AddButton(HWND parent, const wchar_t* text, int id, DesignRect design, Anchor anchors,
                           const wchar_t* icon, bool handCursor) {
    const HWND button = AddControl(parent, L"BUTTON", text, BS_PUSHBUTTON | WS_TABSTOP, 0, id, design, anchors);
    if (icon != nullptr) {
        const int size = Scaled(kButtonPicture, m_dpi);
        // Numbers below 0x7F00 are the program's own icon resources; from there on they are the
        // system's, which load with a null instance.
        const bool own = IS_INTRESOURCE(icon) && reinterpret_cast<ULONG_PTR>(icon) < 0x7F00;
        if (const HICON picture = LoadPicture(own ? GetModuleHandleW(nullptr) : nullptr, icon, size)) {
            // The button does not take ownership of the picture, so the form keeps it until its
            // destructor.
            m_icons.push_back(picture);
            SendMessageW(button, BM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(picture));
        }
    }
    if (handCursor) {
        m_handCursor.insert(button);
    }
    return button;
}

HWND FormWindow::AddButton(HWND parent, const wchar_t* text, int id, DesignRect design, Anchor anchors,
                           SHSTOCKICONID picture, bool handCursor) {
    const HWND button = AddButton(parent, text, id, design, anchors, nullptr, handCursor);
    SHSTOCKICONINFO stock{};
    stock.cbSize = sizeof stock;
    HICON icon = nullptr;
    const auto size = static_cast<UINT>(Scaled(kButtonPicture, m_dpi));
    if (SUCCEEDED(SHGetStockIconInfo(picture, SHGSI_ICONLOCATION, &stock)) &&
        SHDefExtractIconW(stock.szPath, stock.iIcon, 0, &icon, nullptr, MAKELONG(size, size)) == S_OK &&
        icon != nullptr) {
        m_icons.push_back(icon);
        SendMessageW(button, BM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(icon));
    }
    return button;
}

// Keeps one entry per control, which ApplyFonts rebuilds at a new DPI. A fitted control is not
// measured again here; RefitTexts does that.
void FormWindow::SetControlFont(HWND control, const FontLook& look) {
    for (ControlFont& entry : m_fonts) {
        if (entry.control == control) {
            entry.look = look;
            entry.font = MakeFont(look, m_dpi);
            SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(entry.font.Get()), TRUE);
            return;
        }
    }
    m_fonts.push_back({control, look, MakeFont(look, m_dpi)});
    SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(m_fonts.back().font.Get()), TRUE);
}

HWND FormWindow::Control(int id) const {
    for (const HWND control : m_controls) {
        if (GetDlgCtrlID(control) == id) {
            return control;
        }
    }
    return nullptr;
}

// Every control first gets the default font, then those with a look of their own get theirs back,
// so the order matters. The fits come last because they measure with the new fonts. Nothing moves
// until Relayout runs.
void FormWindow::ApplyFonts() {
    m_font = MakeFont({}, m_dpi);
    for (const HWND control : m_controls) {
        SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(m_font.Get()), FALSE);
    }
    for (ControlFont& entry : m_fonts) {
        entry.font = MakeFont(entry.look, m_dpi);
        SendMessageW(entry.control, WM_SETFONT, reinterpret_cast<WPARAM>(entry.font.Get()), FALSE);
    }
    for (const FitToText& fit : m_fits) {
        m_layout.SetDesign(fit.control, Fitted(fit));
    }
}

// For use after a fitted control's text or font has changed.
void FormWindow::RefitTexts() {
    for (const FitToText& fit : m_fits) {
        m_layout.SetDesign(fit.control, Fitted(fit));
    }
    Relayout();
}

void FormWindow::Relayout() {
    RECT client{};
    GetClientRect(Handle(), &client);
    m_layout.Apply(Handle(), {client.right, client.bottom}, DesignClient(), m_dpi);
    // Groups follow the window's own pass, which may have resized them; their controls are then
    // placed by the group's present size against its designed one.
    for (const Group& group : m_groups) {
        RECT now{};
        GetClientRect(group.group, &now);
        const RECT designed = Layout::Place(group.design, kLeftTop, {0, 0}, {0, 0}, m_dpi);
        m_layout.Apply(group.group, {now.right, now.bottom},
                       {designed.right - designed.left, designed.bottom - designed.top}, m_dpi);
    }
}

LRESULT FormWindow::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_SIZE:
        if (wParam != SIZE_MINIMIZED) {
            Relayout();
        }
        return 0;
    case WM_DPICHANGED: {
        m_dpi = HIWORD(wParam);
        ApplyFonts();
        const auto* suggested = reinterpret_cast<const RECT*>(lParam);
        SetWindowPos(Handle(), nullptr, suggested->left, suggested->top, suggested->right - suggested->left,
                     suggested->bottom - suggested->top, SWP_NOZORDER | SWP_NOACTIVATE);
        Relayout();
        InvalidateRect(Handle(), nullptr, TRUE);
        return 0;
    }
    case WM_NEXTDLGCTL: {
        // A multi-line edit asks its window to move the focus on Tab, Shift+Tab and Enter.
        const HWND next = LOWORD(lParam) != 0 ? reinterpret_cast<HWND>(wParam)
                                              : GetNextDlgTabItem(Handle(), GetFocus(), wParam != 0 ? TRUE : FALSE);
        if (next != nullptr) {
            SetFocus(next);
        }
        return 0;
    }
    case WM_SETCURSOR:
        if (LOWORD(lParam) == HTCLIENT && m_handCursor.contains(reinterpret_cast<HWND>(wParam))) {
            SetCursor(LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_HAND)));
            return TRUE;
        }
        break;
    default: break;
    }
    return Default(message, wParam, lParam);
}

} // namespace norvane

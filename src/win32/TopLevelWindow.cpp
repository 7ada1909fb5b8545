#include "win32/TopLevelWindow.h"

#include "win32/Dpi.h"
#include "win32/FormWindow.h"
#include "win32/MessageBox.h"
#include "win32/WideText.h"

namespace norvane {
namespace {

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

HWND TopLevelWindow::Handle() const {
    return m_form.Handle();
}

UINT TopLevelWindow::Dpi() const {
    return m_form.Dpi();
}

void TopLevelWindow::Show(int showCommand) {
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

int TopLevelWindow::ShowMessageBox(std::string_view message, std::string_view caption, unsigned flags) {
    return ::norvane::ShowMessageBox(message, caption, flags);
}

void TopLevelWindow::SetCaption(std::string_view caption) {
    SetWindowTextW(Handle(), WideFromCp1250(caption).c_str());
}

std::string TopLevelWindow::Caption() const {
    return Cp1250FromWide(WindowText(Handle()));
}

int TopLevelWindow::ToDesign(int pixels) const {
    return MulDiv(pixels, static_cast<int>(kDesignDpi), static_cast<int>(Dpi()));
}

WindowRect TopLevelWindow::ToDesign(const WindowRect& pixels) const {
    return {ToDesign(pixels.left), ToDesign(pixels.top), ToDesign(pixels.width), ToDesign(pixels.height)};
}

WindowSize TopLevelWindow::ScreenSize() const {
    return {ToDesign(GetSystemMetrics(SM_CXSCREEN)), ToDesign(GetSystemMetrics(SM_CYSCREEN))};
}

WindowRect TopLevelWindow::NormalRect() const {
    return ToDesign(NormalPixels());
}

WindowRect TopLevelWindow::NormalPixels() const {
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

WindowRect TopLevelWindow::RestoredRect() const {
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

WindowRect TopLevelWindow::OuterRect() const {
    return ToDesign(OuterPixels());
}

WindowRect TopLevelWindow::OuterPixels() const {
    RECT outer{};
    GetWindowRect(Handle(), &outer);
    return RectOf(outer);
}

void TopLevelWindow::SetNormalRect(const RECT& screen) {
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

void TopLevelWindow::MoveTo(WindowPoint topLeft) {
    const WindowRect normal = NormalPixels();
    const int left = Scaled(topLeft.left, Dpi());
    const int top = Scaled(topLeft.top, Dpi());
    SetNormalRect({left, top, left + normal.width, top + normal.height});
}

void TopLevelWindow::Resize(WindowSize outer) {
    const WindowRect normal = NormalPixels();
    SetNormalRect(
        {normal.left, normal.top, normal.left + Scaled(outer.width, Dpi()), normal.top + Scaled(outer.height, Dpi())});
}

WindowState TopLevelWindow::State() const {
    if (!m_shown) {
        return m_pendingState;
    }
    return IsIconic(Handle())   ? WindowState::Minimized
           : IsZoomed(Handle()) ? WindowState::Maximized
                                : WindowState::Normal;
}

void TopLevelWindow::SetState(WindowState state) {
    if (!m_shown) {
        m_pendingState = state;
        return;
    }
    ShowWindow(Handle(), state == WindowState::Minimized   ? SW_MINIMIZE
                         : state == WindowState::Maximized ? SW_MAXIMIZE
                                                           : SW_RESTORE);
}

void TopLevelWindow::Close() {
    SendMessageW(Handle(), WM_CLOSE, 0, 0);
}

} // namespace norvane

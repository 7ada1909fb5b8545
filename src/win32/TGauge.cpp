/*
 * Two small window classes draw the progress panel's bar and its status text. Both reserve two
 * pointer-sized slots of window memory: the first holds the gauge's GaugeState, the second the
 * font handle from WM_SETFONT. Messages change the stored values or the text and invalidate the
 * window, and WM_PAINT draws from them. The classes have to be registered before a window of
 * either is created.
 */
#include "win32/TGauge.h"

#include <commctrl.h>

#include <algorithm>
#include <string>

namespace norvane {
namespace {

// Invariant: 0 <= progress <= maxValue, kept by the clamps in PBM_SETRANGE32 and PBM_SETPOS.
struct GaugeState {
    int maxValue = 0;
    int progress = 0;
};

GaugeState* StateOf(HWND gauge) {
    return reinterpret_cast<GaugeState*>(GetWindowLongPtrW(gauge, 0));
}

HFONT FontOf(HWND control) {
    return reinterpret_cast<HFONT>(GetWindowLongPtrW(control, sizeof(LONG_PTR)));
}

void PaintGauge(HWND gauge, HDC dc) {
    const GaugeState& state = *StateOf(gauge);
    RECT all{};
    GetClientRect(gauge, &all);
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    FrameRect(dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    RECT inner = all;
    InflateRect(&inner, -1, -1);
    const int width = inner.right - inner.left;
    // The product is taken in 64 bits because width times progress can pass the range of int. With
    // a width of 368, progress 1 and maximum 3 the fill is 122 pixels and the text 33%; both round
    // down, so 100% shows only at the maximum. A maximum of 0 gives 0 rather than a division by
    // zero.
    const int fillWidth =
        state.maxValue == 0 ? 0 : static_cast<int>(static_cast<long long>(width) * state.progress / state.maxValue);
    RECT fill = {inner.left, inner.top, inner.left + fillWidth, inner.bottom};
    const HBRUSH navy = CreateSolidBrush(RGB(0, 0, 128));
    FillRect(dc, &fill, navy);
    DeleteObject(navy);
    const int percent =
        state.maxValue == 0 ? 0 : static_cast<int>(static_cast<long long>(state.progress) * 100 / state.maxValue);
    const std::wstring text = std::to_wstring(percent) + L"%";
    const HGDIOBJ oldFont =
        SelectObject(dc, FontOf(gauge) != nullptr ? FontOf(gauge) : GetStockObject(DEFAULT_GUI_FONT));
    SetBkMode(dc, TRANSPARENT);
    // Black on white, white on the fill.
    const int saved = SaveDC(dc);
    // The text is drawn twice in the same place under two clips that meet at fill.right, so a
    // digit across the edge changes colour there.
    IntersectClipRect(dc, fill.right, inner.top, inner.right, inner.bottom);
    SetTextColor(dc, RGB(0, 0, 0));
    DrawTextW(dc, text.c_str(), -1, &inner, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    // Lifts the first clip; without this the second one would intersect it and leave nothing to
    // draw.
    RestoreDC(dc, saved);
    IntersectClipRect(dc, fill.left, fill.top, fill.right, fill.bottom);
    SetTextColor(dc, RGB(255, 255, 255));
    DrawTextW(dc, text.c_str(), -1, &inner, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    SelectObject(dc, oldFont);
}

LRESULT CALLBACK GaugeProcedure(HWND gauge, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_NCCREATE: SetWindowLongPtrW(gauge, 0, reinterpret_cast<LONG_PTR>(new GaugeState)); break;
    case WM_NCDESTROY:
        delete StateOf(gauge);
        SetWindowLongPtrW(gauge, 0, 0);
        break;
    case WM_SETFONT: SetWindowLongPtrW(gauge, sizeof(LONG_PTR), static_cast<LONG_PTR>(wParam)); return 0;
    case PBM_SETRANGE32: {
        GaugeState& state = *StateOf(gauge);
        // The low limit in wParam is ignored, as the gauge starts at 0. A position of 70 drops to
        // 40 when the maximum becomes 40.
        state.maxValue = std::max(static_cast<int>(lParam), 0);
        state.progress = std::clamp(state.progress, 0, state.maxValue);
        InvalidateRect(gauge, nullptr, FALSE);
        return 0;
    }
    case PBM_GETRANGE: {
        if (auto* range = reinterpret_cast<PBRANGE*>(lParam)) {
            range->iLow = 0;
            range->iHigh = StateOf(gauge)->maxValue;
        }
        return wParam != 0 ? 0 : StateOf(gauge)->maxValue;
    }
    case PBM_SETPOS: {
        GaugeState& state = *StateOf(gauge);
        const int previous = state.progress;
        // Clamped to the current maximum, so the range has to be set first: with a maximum of 0
        // the position stays 0.
        state.progress = std::clamp(static_cast<int>(wParam), 0, state.maxValue);
        if (state.progress != previous) {
            InvalidateRect(gauge, nullptr, FALSE);
        }
        return previous;
    }
    case PBM_GETPOS: return StateOf(gauge)->progress;
    // PaintGauge fills the whole client area, so erasing first would only make it flicker.
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: {
        PAINTSTRUCT paint{};
        const HDC dc = BeginPaint(gauge, &paint);
        PaintGauge(gauge, dc);
        EndPaint(gauge, &paint);
        return 0;
    }
    default: break;
    }
    return DefWindowProcW(gauge, message, wParam, lParam);
}

LRESULT CALLBACK StatusLabelProcedure(HWND label, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_SETFONT: SetWindowLongPtrW(label, sizeof(LONG_PTR), static_cast<LONG_PTR>(wParam)); return 0;
    case WM_SETTEXT: {
        const LRESULT result = DefWindowProcW(label, message, wParam, lParam);
        // The text is drawn with a transparent background, so the old text has to be erased, hence
        // TRUE.
        InvalidateRect(label, nullptr, TRUE);
        return result;
    }
    case WM_PAINT: {
        PAINTSTRUCT paint{};
        const HDC dc = BeginPaint(label, &paint);
        std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(label)) + 1, L'\0');
        text.resize(static_cast<std::size_t>(GetWindowTextW(label, text.data(), static_cast<int>(text.size()))));
        RECT area{};
        GetClientRect(label, &area);
        const HGDIOBJ oldFont = SelectObject(dc, FontOf(label));
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
        constexpr UINT kFormat = DT_CENTER | DT_WORDBREAK | DT_NOPREFIX | DT_EDITCONTROL;
        RECT needed = area;
        DrawTextW(dc, text.c_str(), -1, &needed, kFormat | DT_CALCRECT);
        RECT at = area;
        // DrawTextW aligns to the bottom only for a single line, so the wrapped height is measured
        // first. In an area 34 high, text 13 high starts at 21; text 39 high starts at 0 and loses
        // its end.
        at.top = std::max(area.top, area.bottom - (needed.bottom - needed.top));
        DrawTextW(dc, text.c_str(), -1, &at, kFormat);
        SelectObject(dc, oldFont);
        EndPaint(label, &paint);
        return 0;
    }
    default: break;
    }
    return DefWindowProcW(label, message, wParam, lParam);
}

void RegisterOnce(const wchar_t* name, WNDPROC procedure, HBRUSH background) {
    WNDCLASSEXW existing{};
    existing.cbSize = sizeof existing;
    if (GetClassInfoExW(GetModuleHandleW(nullptr), name, &existing)) {
        return;
    }
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    // A resize repaints all of the window, as the fill and the centring depend on its size.
    windowClass.style = CS_HREDRAW | CS_VREDRAW;
    windowClass.lpfnWndProc = procedure;
    windowClass.cbWndExtra = 2 * sizeof(LONG_PTR);
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    windowClass.hbrBackground = background;
    windowClass.lpszClassName = name;
    RegisterClassExW(&windowClass);
}

} // namespace

void RegisterProgressControls() {
    RegisterOnce(kGaugeClass, GaugeProcedure, nullptr);
    RegisterOnce(kStatusLabelClass, StatusLabelProcedure,
                 reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNFACE + 1)));
}

} // namespace norvane

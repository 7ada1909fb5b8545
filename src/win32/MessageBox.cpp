#include "win32/MessageBox.h"

#include "win32/WideText.h"

#include <windows.h>

namespace norvane {
namespace {

// The lines of `text` that a box shows on the screen with its caption and buttons, and "…" after
// them when that is not all: the system's box grows with its text, past the screen's edge.
std::wstring FitToScreen(const std::wstring& text, HWND owner) {
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    if (!GetMonitorInfoW(MonitorFromWindow(owner, MONITOR_DEFAULTTOPRIMARY), &monitor)) {
        return text;
    }
    const RECT& work = monitor.rcWork;
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
    const HFONT font = CreateFontIndirectW(&metrics.lfMessageFont);
    const HDC screen = GetDC(nullptr);
    const HGDIOBJ old = SelectObject(screen, font);
    // Room for the caption, the icon's margins and the buttons' row.
    const int room = (work.bottom - work.top) - 6 * GetSystemMetrics(SM_CYCAPTION);
    const int width = (work.right - work.left) * 5 / 8;
    const auto heightOf = [&](std::size_t length) {
        RECT box{0, 0, width, 0};
        DrawTextW(screen, text.c_str(), static_cast<int>(length), &box,
                  DT_CALCRECT | DT_WORDBREAK | DT_EXPANDTABS | DT_NOPREFIX | DT_EDITCONTROL);
        return box.bottom;
    };
    std::wstring fitted = text;
    if (heightOf(text.size()) > room) {
        // The most whole lines that fit, by halving.
        std::size_t fits = 0;
        std::size_t tooMany = text.size();
        while (true) {
            const std::size_t middle = text.rfind(L'\n', fits + (tooMany - fits) / 2);
            if (middle == std::wstring::npos || middle <= fits) {
                break;
            }
            (heightOf(middle) + metrics.iCaptionHeight <= room ? fits : tooMany) = middle;
        }
        fitted = text.substr(0, fits);
        if (!fitted.empty() && fitted.back() == L'\r') {
            fitted.pop_back();
        }
        fitted += fitted.empty() ? L"\u2026" : L"\r\n\u2026";
    }
    SelectObject(screen, old);
    ReleaseDC(nullptr, screen);
    DeleteObject(font);
    return fitted;
}

} // namespace

int ShowToolkitMessageBox(std::string_view message, std::string_view caption, unsigned flags) {
    const HWND owner = GetActiveWindow();
    const std::wstring text = FitToScreen(WithWindowsLineBreaks(WideFromCp1250(message)), owner);
    const std::wstring title = WideFromCp1250(caption);
    // Modal to the whole program also when none of its windows is active (the start-up boxes).
    UINT style = (flags & (mb::ButtonsMask | mb::IconMask)) | MB_SETFOREGROUND;
    if (owner == nullptr) {
        style |= MB_TASKMODAL;
    }
    const int answer = MessageBoxW(owner, text.c_str(), title.c_str(), style);
    if ((flags & mb::ButtonsMask) == mb::YesNo) {
        return answer == IDYES ? mb::IdYes : mb::IdNo;
    }
    return mb::IdOk;
}

} // namespace norvane

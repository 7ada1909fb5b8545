#include "win32/Dpi.h"

namespace norvane {
namespace {

// What Windows 10 added for per-monitor DPI, looked up at run time: older systems lack it.
struct DpiFunctions {
    BOOL(WINAPI* setProcessDpiAwarenessContext)(HANDLE) = nullptr;
    UINT(WINAPI* getDpiForWindow)(HWND) = nullptr;
    BOOL(WINAPI* adjustWindowRectExForDpi)(RECT*, DWORD, BOOL, DWORD, UINT) = nullptr;
    int(WINAPI* getSystemMetricsForDpi)(int, UINT) = nullptr;
};

// A name the module does not export gives null, which the callers test for. The step through void*
// avoids a direct cast between unrelated function pointer types.
template <typename Function> void Find(HMODULE module, const char* name, Function& function) {
    function = reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

const DpiFunctions& Functions() {
    static const DpiFunctions functions = [] {
        DpiFunctions found;
        if (const HMODULE user32 = GetModuleHandleW(L"user32.dll")) {
            Find(user32, "SetProcessDpiAwarenessContext", found.setProcessDpiAwarenessContext);
            Find(user32, "GetDpiForWindow", found.getDpiForWindow);
            Find(user32, "AdjustWindowRectExForDpi", found.adjustWindowRectExForDpi);
            Find(user32, "GetSystemMetricsForDpi", found.getSystemMetricsForDpi);
        }
        return found;
    }();
    return functions;
}

UINT SystemDpi() {
    const HDC screen = GetDC(nullptr);
    const int dpi = screen != nullptr ? GetDeviceCaps(screen, LOGPIXELSY) : 0;
    if (screen != nullptr) {
        ReleaseDC(nullptr, screen);
    }
    return dpi > 0 ? static_cast<UINT>(dpi) : kDesignDpi;
}

} // namespace

void UsePerMonitorDpiAwareness() {
    const auto set = Functions().setProcessDpiAwarenessContext;
    if (set == nullptr) {
        SetProcessDPIAware();
        return;
    }
    // Version 2 scales the frame and the system's dialogs too; where it is unknown, version 1.
    const auto perMonitorV2 = reinterpret_cast<HANDLE>(static_cast<INT_PTR>(-4));
    const auto perMonitor = reinterpret_cast<HANDLE>(static_cast<INT_PTR>(-3));
    // Access denied means the awareness was already set, by the manifest for instance, so a second
    // attempt would be pointless.
    if (!set(perMonitorV2) && GetLastError() != ERROR_ACCESS_DENIED) {
        set(perMonitor);
    }
}

UINT DpiOf(HWND window) {
    if (const auto get = Functions().getDpiForWindow; get != nullptr && window != nullptr) {
        if (const UINT dpi = get(window); dpi != 0) {
            return dpi;
        }
    }
    return SystemDpi();
}

// MulDiv rounds to the nearest pixel: 13 design pixels are 16 at 120 DPI (16.25) and 20 at 144 DPI
// (19.5).
int Scaled(int designPixels, UINT dpi) {
    return MulDiv(designPixels, static_cast<int>(dpi), static_cast<int>(kDesignDpi));
}

// Each edge is scaled by itself, so rectangles that share an edge still share it. A width can
// differ by a pixel from the scaled width: 1 to 4 at 144 DPI becomes 2 to 6, 4 wide, while
// Scaled(3) is 5.
RECT Scaled(const RECT& design, UINT dpi) {
    return {Scaled(design.left, dpi), Scaled(design.top, dpi), Scaled(design.right, dpi), Scaled(design.bottom, dpi)};
}

SIZE FrameSize(DWORD style, DWORD exStyle, UINT dpi) {
    // An empty client area grows by exactly the frame, its left and top going negative, so right
    // minus left is both side borders together.
    RECT rect{0, 0, 0, 0};
    if (const auto adjust = Functions().adjustWindowRectExForDpi) {
        adjust(&rect, style, FALSE, exStyle, dpi);
    } else {
        AdjustWindowRectEx(&rect, style, FALSE, exStyle);
    }
    return {rect.right - rect.left, rect.bottom - rect.top};
}

int MetricAt(int index, UINT dpi) {
    if (const auto get = Functions().getSystemMetricsForDpi) {
        return get(index, dpi);
    }
    return GetSystemMetrics(index);
}

} // namespace norvane

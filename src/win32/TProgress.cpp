#include "win32/TProgress.h"

#include "forms/ProgressDesign.h"
#include "win32/ControlIds.h"
#include "win32/Dpi.h"
#include "win32/MessageLoop.h"
#include "win32/TGauge.h"
#include "win32/WideText.h"

#include <commctrl.h>

#include <algorithm>
#include <cmath>

namespace norvane {
namespace {

constexpr const wchar_t* kPanelClass = L"NorvaneProgressPanel";
constexpr UINT_PTR kFollowId = 0x50524F47;

HWND MakeChild(const wchar_t* className, DWORD style, HWND parent, int id) {
    return CreateWindowExW(0, className, L"", WS_CHILD | WS_VISIBLE | style, 0, 0, 0, 0, parent,
                           reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleW(nullptr), nullptr);
}

// The user's own separator of the locale (LOCALE_STHOUSAND, LOCALE_SDECIMAL), Windows-1250.
std::string LocaleSeparator(LCTYPE type, std::string_view fallback) {
    wchar_t text[8] = {};
    if (GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, type, text, 8) <= 1) {
        return std::string(fallback);
    }
    return Cp1250FromWide(text);
}

// The status label's text: Windows-1250, "\r" a line break; the label may have gone with the owner.
void ShowStatusText(HWND label, std::string_view text) {
    if (label != nullptr && IsWindow(label)) {
        SetWindowTextW(label, WithWindowsLineBreaks(WideFromCp1250(text)).c_str());
    }
}

// The panel in front of the owner's other controls.
void RaisePanel(HWND panel) {
    if (panel != nullptr && IsWindow(panel)) {
        SetWindowPos(panel, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
}

// The handler's reach into the panel: the gauge (or the bar), the label and the panel's place among
// the owner's controls; the controls may have gone with their owner.
class HandlerView final : public DownloadProgressView {
public:
    explicit HandlerView(TProgress& progress) : m_progress(progress) {}

    int SetPosition(int value) override { return m_progress.SetPosition(value); }
    void SetMaximum(int maximum) override {
        const HWND indicator = m_progress.UseGauge ? m_progress.Gauge : m_progress.Bar;
        if (indicator == nullptr || !IsWindow(indicator)) {
            return;
        }
        const int position = static_cast<int>(SendMessageW(indicator, PBM_GETPOS, 0, 0));
        SendMessageW(indicator, PBM_SETRANGE32, 0, std::max(maximum, 0));
        SendMessageW(indicator, PBM_SETPOS, static_cast<WPARAM>(std::min(position, std::max(maximum, 0))), 0);
    }
    void SetStatusText(std::string_view text) override { ShowStatusText(m_progress.StatusLabel, text); }
    void BringToFront() override { RaisePanel(m_progress.Panel); }
    std::string GroupSeparator() const override { return LocaleSeparator(LOCALE_STHOUSAND, " "); }
    std::string DecimalSeparator() const override { return LocaleSeparator(LOCALE_SDECIMAL, ","); }
    bool RunPendingEvents() override { return ProcessPendingMessages(); }

private:
    TProgress& m_progress;
};

} // namespace

TProgress::TProgress(int maximum, bool useGauge, std::string_view text, HWND ownerForm)
    : OwnerForm(ownerForm), UseGauge(useGauge), m_handler(std::make_unique<HandlerView>(*this)) {
    PanelWidth = kProgressPanel.width;
    PanelHeight = kProgressPanel.height;
    RegisterProgressControls();
    WNDCLASSEXW existing{};
    existing.cbSize = sizeof existing;
    if (!GetClassInfoExW(GetModuleHandleW(nullptr), kPanelClass, &existing)) {
        WNDCLASSEXW panelClass{};
        panelClass.cbSize = sizeof panelClass;
        panelClass.lpfnWndProc = PanelProcedure;
        panelClass.hInstance = GetModuleHandleW(nullptr);
        panelClass.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
        panelClass.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNFACE + 1));
        panelClass.lpszClassName = kPanelClass;
        RegisterClassExW(&panelClass);
    }
    if (ownerForm == nullptr) {
        return;
    }
    m_dpi = DpiOf(ownerForm);
    m_font = MakeFont({}, m_dpi);
    Panel = CreateWindowExW(0, kPanelClass, L"", WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, 0, 0, 0, 0, ownerForm,
                            reinterpret_cast<HMENU>(static_cast<INT_PTR>(id::ProgressPanel)), GetModuleHandleW(nullptr),
                            nullptr);
    SetWindowLongPtrW(Panel, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));

    if (UseGauge) {
        Gauge = MakeChild(kGaugeClass, 0, Panel, id::Gauge);
    } else {
        Bar = MakeChild(PROGRESS_CLASSW, 0, Panel, id::Gauge);
    }
    const HWND indicator = UseGauge ? Gauge : Bar;
    SendMessageW(indicator, PBM_SETRANGE32, 0, std::max(maximum, 0));
    SendMessageW(indicator, PBM_SETPOS, 0, 0);
    SendMessageW(indicator, WM_SETFONT, reinterpret_cast<WPARAM>(m_font.Get()), FALSE);
    m_layout.Add(indicator, ToDesignRect(kProgressGauge.rect), kProgressGauge.anchors);

    StatusLabel = MakeChild(kStatusLabelClass, 0, Panel, id::StatusLabel);
    SendMessageW(StatusLabel, WM_SETFONT, reinterpret_cast<WPARAM>(m_font.Get()), FALSE);
    ShowStatusText(StatusLabel, ProgressFirstText(text));
    m_layout.Add(StatusLabel, ToDesignRect(kProgressLabel.rect), kProgressLabel.anchors);

    RECT outer{};
    GetWindowRect(ownerForm, &outer);
    const AnchoredRect place = ProgressPanelPlace({outer.right - outer.left, outer.bottom - outer.top},
                                                  {Scaled(PanelWidth, m_dpi), Scaled(PanelHeight, m_dpi)});
    Place({place.left, place.top, place.left + place.width, place.top + place.height});
    SetWindowSubclass(ownerForm, FollowOwner, kFollowId, reinterpret_cast<DWORD_PTR>(this));
    ShowWindow(Panel, SW_SHOWNA);
    RaisePanel(Panel);
}

TProgress::~TProgress() {
    // The subclass holds a raw pointer to this object, so it goes first; a later resize of the
    // owner would otherwise call into a destroyed object.
    if (OwnerForm != nullptr && IsWindow(OwnerForm)) {
        RemoveWindowSubclass(OwnerForm, FollowOwner, kFollowId);
    }
    // The list holds copies of the handles, so it does not matter that WM_NCDESTROY sets Panel to
    // null meanwhile. The windows go before the members are destroyed, among them m_font, which
    // the children use.
    for (const HWND control : {Gauge, Bar, StatusLabel, Panel}) {
        if (control != nullptr && IsWindow(control)) {
            DestroyWindow(control);
        }
    }
}

int TProgress::SetPosition(int value) {
    const HWND indicator = UseGauge ? Gauge : Bar;
    if (indicator == nullptr || !IsWindow(indicator)) {
        return 0;
    }
    PBRANGE range{};
    SendMessageW(indicator, PBM_GETRANGE, FALSE, reinterpret_cast<LPARAM>(&range));
    // Clamped to the indicator's own range, so 150 with a maximum of 100 becomes 100; the value
    // returned is read back from the control.
    SendMessageW(indicator, PBM_SETPOS, static_cast<WPARAM>(std::clamp(value, 0, std::max(range.iHigh, 0))), 0);
    return static_cast<int>(SendMessageW(indicator, PBM_GETPOS, 0, 0));
}

void TProgress::Place(const RECT& bounds) {
    if (Panel == nullptr || !IsWindow(Panel)) {
        return;
    }
    // This rectangle and the owner's client size below are one reference for OwnerResized and have
    // to be updated together.
    m_place = bounds;
    RECT client{};
    GetClientRect(OwnerForm, &client);
    m_ownerSize = {client.right, client.bottom};
    SetWindowPos(Panel, nullptr, bounds.left, bounds.top, bounds.right - bounds.left, bounds.bottom - bounds.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    // WM_SIZE does not come when the size is unchanged, so the children are laid out here too.
    LayOutChildren();
}

void TProgress::LayOutChildren() {
    RECT now{};
    GetClientRect(Panel, &now);
    m_layout.Apply(Panel, {now.right, now.bottom}, {Scaled(PanelWidth, m_dpi), Scaled(PanelHeight, m_dpi)}, m_dpi);
}

void TProgress::OwnerResized() {
    RECT client{};
    GetClientRect(OwnerForm, &client);
    if (Panel == nullptr || client.right <= 0 || client.bottom <= 0 || m_ownerSize.cx <= 0 || m_ownerSize.cy <= 0) {
        return;
    }
    // No anchors: the centre keeps its place relative to the owner's size.
    const int width = m_place.right - m_place.left;
    const int height = m_place.bottom - m_place.top;
    // Worked from the recorded pair, not from the present position, so rounding does not add up
    // over many resizes. Centre 243 in a client width of 470 becomes 486 at 940, and a panel 400
    // wide then has its left at 286.
    const double centreX = m_place.left + width / 2.0;
    const double centreY = m_place.top + height / 2.0;
    const auto left = static_cast<int>(std::lround(centreX * client.right / m_ownerSize.cx - width / 2.0));
    const auto top = static_cast<int>(std::lround(centreY * client.bottom / m_ownerSize.cy - height / 2.0));
    SetWindowPos(Panel, nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

LRESULT CALLBACK TProgress::FollowOwner(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                        DWORD_PTR self) {
    // The owner handles the size first. Minimizing is skipped, as it leaves no client area to
    // place the panel in.
    const LRESULT result = DefSubclassProc(hwnd, message, wParam, lParam);
    if (message == WM_SIZE && wParam != SIZE_MINIMIZED) {
        reinterpret_cast<TProgress*>(self)->OwnerResized();
    }
    return result;
}

LRESULT CALLBACK TProgress::PanelProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* self = reinterpret_cast<TProgress*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    switch (message) {
    case WM_SIZE:
        if (self != nullptr) {
            self->LayOutChildren();
        }
        return 0;
    case WM_PAINT: {
        PAINTSTRUCT paint{};
        const HDC dc = BeginPaint(hwnd, &paint);
        RECT all{};
        GetClientRect(hwnd, &all);
        DrawEdge(dc, &all, BDR_RAISEDINNER, BF_RECT);
        EndPaint(hwnd, &paint);
        return 0;
    }
    case WM_NCDESTROY:
        if (self != nullptr) {
            // The system can reuse a handle, so the stale one is dropped as soon as the panel
            // goes, even when it is the owner's destruction that takes it.
            self->Panel = nullptr;
        }
        break;
    default: break;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

} // namespace norvane

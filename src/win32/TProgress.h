#pragma once

#include "forms/DownloadProgressView.h"
#include "win32/DesignFont.h"
#include "win32/Layout.h"

#include <windows.h>

#include <memory>
#include <string_view>

namespace norvane {

// The download's progress panel in the middle of an owner window: a status label above a gauge (or
// the system's progress bar). It owns its controls, which go with it; the owner may go first.
class TProgress final {
public:
    TProgress(int maximum, bool useGauge, std::string_view text, HWND ownerForm);
    ~TProgress();
    TProgress(const TProgress&) = delete;
    TProgress& operator=(const TProgress&) = delete;

    // The position the gauge (or the bar) holds afterwards, within 0 and its maximum.
    int SetPosition(int value);
    // The panel as the progress handler reaches it, with the pending messages and the user's number
    // separators.
    [[nodiscard]] DownloadProgressView& Handler() { return *m_handler; }
    // Moves and sizes the panel (pixels of the owner's client area); its children keep their
    // distances to their edges, and the new place is the one it keeps when the owner changes size.
    void Place(const RECT& bounds);
    [[nodiscard]] RECT Bounds() const { return m_place; }

    HWND Panel = nullptr;
    HWND Bar = nullptr;
    HWND Gauge = nullptr;
    HWND StatusLabel = nullptr;
    HWND OwnerForm = nullptr;
    bool UseGauge = true;
    int PanelWidth = 400;
    int PanelHeight = 100;

private:
    static LRESULT CALLBACK FollowOwner(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                                        DWORD_PTR self);
    static LRESULT CALLBACK PanelProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    void OwnerResized();
    void LayOutChildren();

    std::unique_ptr<DownloadProgressView> m_handler;
    UINT m_dpi = 96;
    Font m_font;
    Layout m_layout;
    RECT m_place{};     // in pixels, as last placed
    SIZE m_ownerSize{}; // the owner's client area then
};

} // namespace norvane

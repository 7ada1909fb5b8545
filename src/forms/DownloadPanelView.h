#pragma once

#include "forms/Anchor.h"

#include <string_view>

namespace norvane {

class DownloadProgressView;

// Where one download shows its progress panel: the owner window, or while that is not on screen a
// window of the download's own.
class DownloadPanelView {
public:
    virtual ~DownloadPanelView() = default;

    [[nodiscard]] virtual bool OwnerShown() const = 0;
    // Makes the download's own window, hidden: just large enough for the panel, in the middle of the
    // screen, with the owner's title and a close button only.
    virtual void MakeOwnWindow() = 0;
    // Watches the window the panel shows in (the own one once made) for being closed.
    virtual void WatchClose() = 0;
    // The progress panel in the middle of that window, showing `text` (Windows-1250) until the
    // first status update; it stays until ClosePanel.
    virtual DownloadProgressView& OpenPanel(std::string_view text) = 0;
    virtual void ClosePanel() = 0;
    // The panel's place in the window's client area, in the window's pixels.
    [[nodiscard]] virtual AnchoredRect PanelBounds() const = 0;
    virtual void PlacePanel(const AnchoredRect& bounds) = 0;
    // Design pixels (96 DPI) in the window's pixels.
    [[nodiscard]] virtual int Pixels(int designPixels) const = 0;
    virtual void ShowOwnWindow() = 0;
    // The watched window has been closed since WatchClose.
    [[nodiscard]] virtual bool Closed() const = 0;

protected:
    DownloadPanelView() = default;
    DownloadPanelView(const DownloadPanelView&) = default;
    DownloadPanelView& operator=(const DownloadPanelView&) = default;
};

} // namespace norvane

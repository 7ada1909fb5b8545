#pragma once

#include "common/Cp1250Literal.h"
#include "forms/Anchor.h"

#include <string_view>

namespace norvane {

// The download's progress panel at 96 DPI: a status label above a gauge (or the system's progress
// bar), each anchored to the panel's edges, and no anchors of its own: when the owner is resized,
// its centre keeps its relative place.
inline constexpr AnchoredSize kProgressPanel{400, 100};

struct PanelControlDesign {
    AnchoredRect rect;
    Anchor anchors;
};
inline constexpr PanelControlDesign kProgressLabel{{15, 10, 370, 34}, kAnchorAll};
inline constexpr PanelControlDesign kProgressGauge{{15, 50, 370, 17}, Anchor::Left | Anchor::Right | Anchor::Bottom};

// The client area of the download's own window, used while the owner is not on screen: the panel,
// 400 by 120 pixels once the download has placed it, with 10 pixels around it.
inline constexpr AnchoredSize kDownloadWindowClient{420, 140};

// The panel in the owner's client area: the middle of the owner's outer size (frame and title bar
// included), both halves truncated. All in the owner's pixels.
[[nodiscard]] constexpr AnchoredRect ProgressPanelPlace(AnchoredSize ownerOuter, AnchoredSize panel) {
    return {ownerOuter.width / 2 - panel.width / 2, ownerOuter.height / 2 - panel.height / 2, panel.width,
            panel.height};
}

// What the label shows until the first status update: the text given, or a request to wait.
// Windows-1250.
[[nodiscard]] constexpr std::string_view ProgressFirstText(std::string_view text) {
    return text.empty() ? "prosím čakajte..."_cp : text;
}

} // namespace norvane

#include "forms/DownloadWithPanel.h"

#include "common/Cp1250Literal.h"
#include "forms/DownloadPanelView.h"
#include "forms/TDownload.h"
#include "update/DownloadTarget.h"

namespace norvane {
namespace {

// Thrown from the progress handler to end the transfer; the transfer leaves no file behind.
struct DownloadStopped {};

// Closes the panel however the transfer ends, before the ending is judged.
class PanelCloser final {
public:
    explicit PanelCloser(DownloadPanelView& view) : m_view(view) {}
    ~PanelCloser() { m_view.ClosePanel(); }
    PanelCloser(const PanelCloser&) = delete;
    PanelCloser& operator=(const PanelCloser&) = delete;

private:
    DownloadPanelView& m_view;
};

} // namespace

DownloadEnd DownloadWithPanel(DownloadPanelView& view, std::string_view url, const std::filesystem::path& folder,
                              std::string_view fileName, const TransferOptions& options, const TickClock& clock) {
    const bool ownWindow = !view.OwnerShown();
    if (ownWindow) {
        view.MakeOwnWindow();
    }
    view.WatchClose();
    bool ending = false;
    const auto closed = [&] { return ending || view.Closed(); };
    try {
        const PanelCloser closer(view);
        TDownload download(view.OpenPanel("začína sťahovanie..."_cp), clock);
        // The panel, 120 pixels high, sits 10 pixels above the middle.
        AnchoredRect bounds = view.PanelBounds();
        bounds.height = view.Pixels(120);
        bounds.top -= view.Pixels(10);
        view.PlacePanel(bounds);
        if (ownWindow) {
            view.ShowOwnWindow();
        }
        (void)DownloadToFolder(
            url, folder, fileName,
            [&](std::uint64_t received, std::uint64_t total, std::string_view text) {
                if (!download.DownloadProgress(received, total, text)) {
                    ending = true;
                }
                if (closed()) {
                    throw DownloadStopped{};
                }
            },
            options);
    } catch (...) {
        // The caller judges the download by the file alone.
    }
    if (!closed()) {
        return DownloadEnd::Ended;
    }
    return ownWindow && !ending ? DownloadEnd::Cancelled : DownloadEnd::OwnerClosed;
}

} // namespace norvane

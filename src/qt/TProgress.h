#pragma once

#include "forms/DownloadProgressView.h"

#include <QPointer>

#include <memory>
#include <string_view>

class QLabel;
class QProgressBar;
class QWidget;

namespace norvane {

class ProgressPanel;
class TGauge;

// The progress panel in the middle of an owner window: a status label above a gauge (or a
// standard progress bar). It owns its controls; they disappear with it. The owner may go away
// first, which the guarded references absorb.
class TProgress final {
public:
    TProgress(int maximum, bool useGauge, std::string_view text, QWidget* ownerForm);
    ~TProgress();
    TProgress(const TProgress&) = delete;
    TProgress& operator=(const TProgress&) = delete;

    // Returns the position the control holds afterwards, kept within 0 to the maximum.
    int SetPosition(int value);
    // The gauge, the label and the panel's place in front as the progress handler reaches them,
    // with the toolkit's pending events and the user's number separators.
    [[nodiscard]] DownloadProgressView& Handler() { return *m_handler; }

    QPointer<ProgressPanel> Panel;
    QPointer<QProgressBar> Bar;
    QPointer<TGauge> Gauge;
    QPointer<QLabel> StatusLabel;
    QPointer<QWidget> OwnerForm;
    bool UseGauge = true;
    int PanelWidth = 400;
    int PanelHeight = 100;

private:
    std::unique_ptr<DownloadProgressView> m_handler;
};

} // namespace norvane

#pragma once

#include "forms/DownloadProgressView.h"

#include <QPointer>

#include <string>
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
class TProgress final : public DownloadProgressView {
public:
    TProgress(int maximum, bool useGauge, std::string_view text, QWidget* ownerForm);
    ~TProgress() override;
    TProgress(const TProgress&) = delete;
    TProgress& operator=(const TProgress&) = delete;

    int SetPosition(int value) override;
    void SetMaximum(int maximum) override;
    void SetStatusText(std::string_view text) override;
    void BringToFront() override;
    [[nodiscard]] std::string GroupSeparator() const override;
    [[nodiscard]] std::string DecimalSeparator() const override;
    bool RunPendingEvents() override;

    QPointer<ProgressPanel> Panel;
    QPointer<QProgressBar> Bar;
    QPointer<TGauge> Gauge;
    QPointer<QLabel> StatusLabel;
    QPointer<QWidget> OwnerForm;
    bool UseGauge = true;
    int PanelWidth = 400;
    int PanelHeight = 100;
};

} // namespace norvane

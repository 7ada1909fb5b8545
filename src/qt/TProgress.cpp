#include "qt/TProgress.h"

#include "forms/ProgressDesign.h"
#include "qt/Anchors.h"
#include "qt/ProgressPanel.h"
#include "qt/QtText.h"
#include "qt/TGauge.h"

#include <QCoreApplication>
#include <QLabel>
#include <QLocale>
#include <QProgressBar>

#include <algorithm>

namespace norvane {
namespace {

QString LabelText(std::string_view text) {
    QString out = ToQString(text);
    out.replace(QChar('\r'), QChar('\n'));
    return out;
}

// The handler's reach into the panel: the gauge (or the bar), the label and the panel's place among
// the owner's controls; the controls may have gone with their owner.
class HandlerView final : public DownloadProgressView {
public:
    explicit HandlerView(TProgress& progress) : m_progress(progress) {}

    int SetPosition(int value) override { return m_progress.SetPosition(value); }
    void SetMaximum(int maximum) override {
        if (m_progress.Gauge) {
            m_progress.Gauge->SetMaxValue(maximum);
        }
        if (QProgressBar* bar = m_progress.Bar) {
            const int position = bar->value();
            bar->setMaximum(std::max(maximum, 0));
            bar->setValue(std::min(position, bar->maximum()));
        }
    }
    void SetStatusText(std::string_view text) override {
        if (m_progress.StatusLabel) {
            m_progress.StatusLabel->setText(LabelText(text));
        }
    }
    void BringToFront() override {
        if (m_progress.Panel) {
            m_progress.Panel->raise();
        }
    }
    std::string GroupSeparator() const override { return ToCp1250(QLocale::system().groupSeparator()); }
    std::string DecimalSeparator() const override { return ToCp1250(QLocale::system().decimalPoint()); }
    bool RunPendingEvents() override {
        QCoreApplication::processEvents();
        return true;
    }

private:
    TProgress& m_progress;
};

} // namespace

TProgress::TProgress(int maximum, bool useGauge, std::string_view text, QWidget* ownerForm)
    : OwnerForm(ownerForm), UseGauge(useGauge), m_handler(std::make_unique<HandlerView>(*this)) {
    PanelWidth = kProgressPanel.width;
    PanelHeight = kProgressPanel.height;
    Panel = new ProgressPanel(ownerForm);
    Panel->setObjectName("Panel");
    const QSize outer = ownerForm != nullptr ? ownerForm->frameGeometry().size() : QSize();
    Panel->Place(ToQRect(ProgressPanelPlace({outer.width(), outer.height()}, {PanelWidth, PanelHeight})));

    QWidget* indicator = nullptr;
    if (UseGauge) {
        Gauge = new TGauge(Panel);
        Gauge->setObjectName("Gauge");
        Gauge->SetMaxValue(maximum);
        Gauge->SetProgress(0);
        indicator = Gauge;
    } else {
        Bar = new QProgressBar(Panel);
        Bar->setObjectName("Bar");
        Bar->setRange(0, std::max(maximum, 0));
        Bar->setValue(0);
        indicator = Bar;
    }
    indicator->setGeometry(ToQRect(kProgressGauge.rect));
    Panel->Anchor(indicator, kProgressGauge.anchors);

    StatusLabel = new QLabel(Panel);
    StatusLabel->setObjectName("StatusLabel");
    // The status names the address being fetched, which comes from the server: never markup.
    StatusLabel->setTextFormat(Qt::PlainText);
    StatusLabel->setWordWrap(true);
    StatusLabel->setAlignment(Qt::AlignBottom | Qt::AlignHCenter);
    StatusLabel->setText(LabelText(ProgressFirstText(text)));
    StatusLabel->setGeometry(ToQRect(kProgressLabel.rect));
    Panel->Anchor(StatusLabel, kProgressLabel.anchors);

    // Without an owner the panel would become a window of its own.
    if (ownerForm != nullptr) {
        Panel->show();
    }
}

TProgress::~TProgress() {
    delete Gauge.data();
    delete Bar.data();
    delete StatusLabel.data();
    delete Panel.data();
}

int TProgress::SetPosition(int value) {
    if (Gauge) {
        Gauge->SetProgress(value);
        return Gauge->Progress();
    }
    if (Bar) {
        Bar->setValue(std::clamp(value, Bar->minimum(), Bar->maximum()));
        return Bar->value();
    }
    return 0;
}

} // namespace norvane

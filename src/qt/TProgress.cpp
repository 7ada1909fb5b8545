#include "qt/TProgress.h"

#include "common/Cp1250Literal.h"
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

constexpr int Margin = 15;

QString LabelText(std::string_view text) {
    QString out = ToQString(text);
    out.replace(QChar('\r'), QChar('\n'));
    return out;
}

} // namespace

TProgress::TProgress(int maximum, bool useGauge, std::string_view text, QWidget* ownerForm)
    : OwnerForm(ownerForm), UseGauge(useGauge) {
    PanelWidth = 400;
    PanelHeight = 100;
    Panel = new ProgressPanel(ownerForm);
    Panel->setObjectName("Panel");
    const QSize outer = ownerForm != nullptr ? ownerForm->frameGeometry().size() : QSize();
    Panel->Place(
        QRect(outer.width() / 2 - PanelWidth / 2, outer.height() / 2 - PanelHeight / 2, PanelWidth, PanelHeight));

    const QRect gaugeBounds(Margin, 50, PanelWidth - 2 * Margin, 17);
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
    indicator->setGeometry(gaugeBounds);
    Panel->Anchor(indicator, Qt::LeftEdge | Qt::RightEdge | Qt::BottomEdge);

    StatusLabel = new QLabel(Panel);
    StatusLabel->setObjectName("StatusLabel");
    // The status names the address being fetched, which comes from the server: never markup.
    StatusLabel->setTextFormat(Qt::PlainText);
    StatusLabel->setWordWrap(true);
    StatusLabel->setAlignment(Qt::AlignBottom | Qt::AlignHCenter);
    StatusLabel->setText(LabelText(text.empty() ? "prosím čakajte..."_cp : text));
    StatusLabel->setGeometry(Margin, 10, PanelWidth - 2 * Margin, 34);
    Panel->Anchor(StatusLabel, Qt::LeftEdge | Qt::RightEdge | Qt::TopEdge | Qt::BottomEdge);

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

void TProgress::SetMaximum(int maximum) {
    if (Gauge) {
        Gauge->SetMaxValue(maximum);
    }
    if (Bar) {
        const int position = Bar->value();
        Bar->setMaximum(std::max(maximum, 0));
        Bar->setValue(std::min(position, Bar->maximum()));
    }
}

void TProgress::SetStatusText(std::string_view text) {
    if (StatusLabel) {
        StatusLabel->setText(LabelText(text));
    }
}

void TProgress::BringToFront() {
    if (Panel) {
        Panel->raise();
    }
}

std::string TProgress::GroupSeparator() const {
    return ToCp1250(QLocale::system().groupSeparator());
}

std::string TProgress::DecimalSeparator() const {
    return ToCp1250(QLocale::system().decimalPoint());
}

bool TProgress::RunPendingEvents() {
    QCoreApplication::processEvents();
    return true;
}

} // namespace norvane

#include "qt/TSettings.h"

#include "qt/Anchors.h"
#include "qt/DesignFont.h"
#include "qt/EnterKey.h"
#include "qt/LabelFit.h"
#include "qt/OuterGeometry.h"
#include "qt/PlaceDialogBy.h"
#include "qt/QtText.h"
#include "qt/RunCommand.h"

#include <QCheckBox>
#include <QPushButton>
#include <QStyle>

namespace norvane {

TSettings::TSettings(QWidget* parent) : QDialog(parent), m_form(*this) {
    setObjectName(QStringLiteral("Settings"));
    setWindowTitle(QStringLiteral("Settings"));
    // The usual caption buttons; a window manager may still leave some out for a modal dialog.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                   Qt::WindowCloseButtonHint);
    setFont(DesignFont());
    new OuterGeometry(*this, {kDesignWidth, kDesignHeight}, KeepSize::Outer);

    ChBCheckUpdOnRup =
        new QCheckBox(QStringLiteral("Skontrolovať update pri zapnutí programu (môže spomalit štart programu)"), this);
    ChBCheckUpdOnRup->setObjectName(QStringLiteral("ChBCheckUpdOnRup"));
    ChBCheckUpdOnRup->setGeometry(24, 24, 369, 17);

    ChBRememberPosSize = new QCheckBox(QStringLiteral("Zapamätať si pozíciu a veľkosť okna"), this);
    ChBRememberPosSize->setObjectName(QStringLiteral("ChBRememberPosSize"));
    ChBRememberPosSize->setGeometry(24, 56, 369, 17);
    GrowToFit(*ChBCheckUpdOnRup);
    GrowToFit(*ChBRememberPosSize);

    BitBtn1 = new QPushButton(style()->standardIcon(QStyle::SP_DialogSaveButton), QStringLiteral("Save changes"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setGeometry(266, 115, 137, 38);
    BitBtn1->setCursor(Qt::PointingHandCursor);
    BitBtn1->setAutoDefault(false);

    m_anchors = new Anchors(this);
    m_anchors->Add(ChBCheckUpdOnRup, Anchor::Left | Anchor::Top);
    m_anchors->Add(ChBRememberPosSize, Anchor::Left | Anchor::Top);
    m_anchors->Add(BitBtn1, Anchor::Right | Anchor::Bottom);

    QWidget::setTabOrder(ChBCheckUpdOnRup, ChBRememberPosSize);
    QWidget::setTabOrder(ChBRememberPosSize, BitBtn1);
    EnterPressesFocusedButton(*this);

    connect(BitBtn1, &QPushButton::clicked, this, [this] { RunCommand([this] { m_form.BitBtn1Click(); }); });
}

void TSettings::SetCaption(std::string_view caption) {
    setWindowTitle(ToQString(caption));
}

void TSettings::PlaceBy(std::function<WindowPoint(WindowSize outer)> place) {
    PlaceDialogBy(*this, std::move(place));
}

void TSettings::ShowModal() {
    exec();
}

void TSettings::Close() {
    accept();
}

void TSettings::SetTicks(bool checkUpdOnRun, bool rememberPosSize) {
    ChBCheckUpdOnRup->setChecked(checkUpdOnRun);
    ChBRememberPosSize->setChecked(rememberPosSize);
}

bool TSettings::CheckUpdOnRunTicked() const {
    return ChBCheckUpdOnRup->isChecked();
}

bool TSettings::RememberPosSizeTicked() const {
    return ChBRememberPosSize->isChecked();
}

} // namespace norvane

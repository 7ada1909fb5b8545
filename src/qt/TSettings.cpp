#include "qt/TSettings.h"

#include "forms/SettingsDesign.h"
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
    new OuterGeometry(*this, {kSettingsOuter.width, kSettingsOuter.height}, KeepSize::Outer);

    const auto make = [this]<typename Control>(Control*& member, const ControlDesign& design) {
        member = new Control(ToQString(design.caption), this);
        member->setObjectName(ToQString(design.name));
        member->setGeometry(ToQRect(design.rect));
    };
    const ControlDesign& checkUpd = DesignOf(kSettingsControls, "ChBCheckUpdOnRup");
    const ControlDesign& remember = DesignOf(kSettingsControls, "ChBRememberPosSize");
    const ControlDesign& save = DesignOf(kSettingsControls, "BitBtn1");
    make(ChBCheckUpdOnRup, checkUpd);
    make(ChBRememberPosSize, remember);
    GrowToFit(*ChBCheckUpdOnRup);
    GrowToFit(*ChBRememberPosSize);

    make(BitBtn1, save);
    BitBtn1->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
    if (save.handCursor) {
        BitBtn1->setCursor(Qt::PointingHandCursor);
    }
    BitBtn1->setAutoDefault(false);

    m_anchors = new Anchors(this);
    m_anchors->Add(ChBCheckUpdOnRup, checkUpd.anchors);
    m_anchors->Add(ChBRememberPosSize, remember.anchors);
    m_anchors->Add(BitBtn1, save.anchors);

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

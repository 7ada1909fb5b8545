#pragma once

#include "forms/SettingsForm.h"
#include "forms/SettingsView.h"

#include <QDialog>

class QCheckBox;
class QPushButton;

namespace norvane {

class Anchors;

// The Settings dialog: the two start-up options of the settings file, which SettingsForm keeps.
class TSettings final : public QDialog, public SettingsView {
    Q_OBJECT
public:
    explicit TSettings(QWidget* parent = nullptr);

    [[nodiscard]] SettingsForm& Form() { return m_form; }

    void SetCaption(std::string_view caption) override;
    void PlaceBy(std::function<WindowPoint(WindowSize outer)> place) override;
    void ShowModal() override;
    void Close() override;
    void SetTicks(bool checkUpdOnRun, bool rememberPosSize) override;
    [[nodiscard]] bool CheckUpdOnRunTicked() const override;
    [[nodiscard]] bool RememberPosSizeTicked() const override;

    QCheckBox* ChBCheckUpdOnRup = nullptr;   // the update check at start-up ("CheckUpdOnRun")
    QCheckBox* ChBRememberPosSize = nullptr; // the window's place kept from run to run ("RememberPosSize")
    QPushButton* BitBtn1 = nullptr;          // "Save changes"

private:
    SettingsForm m_form;
    Anchors* m_anchors = nullptr;
};

} // namespace norvane

#pragma once

#include <QDialog>

#include <filesystem>

class QCheckBox;
class QPushButton;

namespace norvane {

class Anchors;

// The Settings dialog: the two start-up options of the settings file.
class TSettings final : public QDialog {
    Q_OBJECT
public:
    static constexpr int kDesignWidth = 435;
    static constexpr int kDesignHeight = 203;

    explicit TSettings(QWidget* parent = nullptr);

    // The file that "Save changes" writes, set at every opening.
    void SetSettingsFile(std::filesystem::path file) { m_file = std::move(file); }

    void BitBtn1Click(); // "Save changes": writes both options and closes the dialog

    QCheckBox* ChBCheckUpdOnRup = nullptr;   // the update check at start-up ("CheckUpdOnRun")
    QCheckBox* ChBRememberPosSize = nullptr; // the window's place kept from run to run ("RememberPosSize")
    QPushButton* BitBtn1 = nullptr;          // "Save changes"

private:
    Anchors* m_anchors = nullptr;
    std::filesystem::path m_file;
};

} // namespace norvane

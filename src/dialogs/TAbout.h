#pragma once

#include <QDialog>

#include <filesystem>
#include <string>

class QFrame;
class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace norvane {

class LinkLabel;

// The About dialog: name and version, the maker's copyright and links, the version history.
class TAbout final : public QDialog {
    Q_OBJECT
public:
    static constexpr int kClientWidth = 430;
    static constexpr int kClientHeight = 478;

    explicit TAbout(QWidget* parent = nullptr);

    // Sets the texts and links anew for an opening; texts are Windows-1250.
    void Refill(const std::string& programName, const std::string& mainCaption);

    // The folder of the data files in use, decided once at start; shown under the links.
    void ShowDataFolder(const std::filesystem::path& folder);

    void Label3Click(LinkLabel* label);
    static void Label3MouseEnter(LinkLabel* label);
    static void Label3MouseLeave(LinkLabel* label);
    void Button1Click();

    QLabel* Image1 = nullptr;
    QLabel* Label5 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label4 = nullptr;
    LinkLabel* Label3 = nullptr;
    QLabel* Label6 = nullptr;
    LinkLabel* Label7 = nullptr;
    QLabel* Label8 = nullptr; // "data:"
    QLabel* Label9 = nullptr; // the data folder in use
    QFrame* Bevel1 = nullptr;
    QLabel* Label1 = nullptr;
    QPlainTextEdit* Memo1 = nullptr;
    QPushButton* Button1 = nullptr;

protected:
    void hideEvent(QHideEvent* event) override;
};

} // namespace norvane

#pragma once

#include "forms/AboutForm.h"
#include "forms/AboutView.h"

#include <QDialog>
#include <QString>

#include <filesystem>
#include <string>
#include <string_view>

class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace norvane {

class LinkLabel;

// The About dialog: name and version, the maker's copyright and links, the data folder, the version
// history, as AboutForm fills it.
class TAbout final : public QDialog, public AboutView {
    Q_OBJECT
public:
    explicit TAbout(QWidget* parent = nullptr);

    [[nodiscard]] AboutForm& Form() { return m_form; }

    void SetCaption(std::string_view caption) override;
    void PlaceBy(std::function<WindowPoint(WindowSize outer)> place) override;
    void ShowModal() override;
    void Close() override;
    void Fill(const AboutContents& contents) override;
    void OpenAddress(std::string_view address) override;

    // The folder of the data files in use; shown whole under the links.
    void ShowDataFolder(const std::filesystem::path& folder);

    void Label3Click(LinkLabel* label);             // a link clicked: the shell opens its target
    static void Label3MouseEnter(LinkLabel* label); // the pointer on a link: underlined
    static void Label3MouseLeave(LinkLabel* label); // the pointer off a link: no longer underlined
    void Button1Click();                            // "OK": closes the dialog

    QLabel* Image1 = nullptr;        // the program's icon
    QLabel* Label5 = nullptr;        // the main window's caption: name and version
    QLabel* Label2 = nullptr;        // the maker's copyright notice
    QLabel* Label4 = nullptr;        // "e-mail:"
    LinkLabel* Label3 = nullptr;     // the maker's support e-mail address, a mail link
    QLabel* Label6 = nullptr;        // "web:"
    LinkLabel* Label7 = nullptr;     // the maker's web site address, a link
    QLabel* Label8 = nullptr;        // "data:"
    QLineEdit* Label9 = nullptr;     // the data folder in use, whole: read-only, to scroll and copy
    QFrame* Bevel1 = nullptr;        // the line above the version history
    QLabel* Label1 = nullptr;        // "Popisy zmien v jednotlivých verziách:", the history's heading
    QPlainTextEdit* Memo1 = nullptr; // the version history, built at the first showing
    QPushButton* Button1 = nullptr;  // "OK"

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    // What only a shown dialog needs, the memo and the measured labels, is built at its first showing.
    void CompleteForShowing();

    AboutForm m_form;
};

} // namespace norvane

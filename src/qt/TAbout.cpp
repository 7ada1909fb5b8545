/*
 * Builds the About dialog in two stages: the constructor makes the controls except the memo from
 * the kAboutControls designs, and CompleteForShowing() adds the memo and fits the labels when the
 * dialog is first filled or shown. Fill() then puts in the texts and can be repeated for each
 * opening. Clicks on the links and on "OK" go to m_form, which holds this dialog as its view; the
 * view's methods, such as OpenAddress() and Close(), do the Qt side of the work. The look of a
 * hovered link is handled here alone.
 */
#include "qt/TAbout.h"

#include "common/PathText.h"
#include "forms/AboutDesign.h"
#include "qt/Anchors.h"
#include "qt/DesignFont.h"
#include "qt/EnterKey.h"
#include "qt/KeepUnminimized.h"
#include "qt/LabelFit.h"
#include "qt/LinkLabel.h"
#include "qt/OuterGeometry.h"
#include "qt/PlaceDialogBy.h"
#include "qt/ProgramIcon.h"
#include "qt/QtText.h"
#include "qt/ShellOpen.h"

#include <QFontDatabase>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStringList>

#include <string_view>

namespace norvane {
namespace {

QFont BoldPixelFont(int pixelSize) {
    QFont font = DesignPixelFont(pixelSize);
    font.setBold(true);
    return font;
}

// Works on a copy of the widget's own palette, so its other colours stay as they are.
void SetTextColour(QWidget* widget, const QColor& colour) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, colour);
    widget->setPalette(palette);
}

QFont MemoFont() {
    const QString wanted = QStringLiteral("Courier New");
    // Where Courier New is not installed, the system's fixed-pitch font stands in; the pixel size
    // comes from the design in both cases.
    QFont font = QFontDatabase::families().contains(wanted, Qt::CaseInsensitive)
                     ? QFont(wanted)
                     : QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPixelSize(DesignOf(kAboutControls, "Memo1").font.pixels);
    return font;
}

QFont FontOf(const ControlDesign& design) {
    return design.font.bold ? BoldPixelFont(design.font.pixels) : DesignPixelFont(design.font.pixels);
}

// Makes a label of the given class from its design entry. A design that is neither right-aligned
// nor centred keeps the alignment the class starts with.
template <typename Label> Label* MakeLabel(QWidget* parent, std::string_view name) {
    const ControlDesign& design = DesignOf(kAboutControls, name);
    auto* label = new Label(ToQString(design.caption), parent);
    label->setObjectName(ToQString(design.name));
    // The maker's texts and the main window's caption are shown as they are, never as markup.
    label->setTextFormat(Qt::PlainText);
    label->setFont(FontOf(design));
    label->setGeometry(ToQRect(design.rect));
    if (design.align == TextAlign::Right) {
        label->setAlignment(Qt::AlignRight | Qt::AlignTop);
    } else if (design.align == TextAlign::Centre) {
        label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    }
    return label;
}

} // namespace

TAbout::TAbout(QWidget* parent) : QDialog(parent), m_form(*this) {
    setObjectName(QStringLiteral("About"));
    setWindowTitle(QStringLiteral("About"));
    // A tool window: a narrow caption bar with a close button only, and a fixed size.
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFont(DesignFont());
    setFixedSize(kAboutClient.width, kAboutClient.height);
    // The client size is the one kept, so a frame that becomes known later is added around the
    // design's area and takes nothing from it. The dialog owns the object, and PlaceBy() finds it
    // again through OuterGeometry::Of().
    new OuterGeometry(*this, {kAboutClient.width, kAboutClient.height}, KeepSize::Client);
    KeepUnminimized(*this);

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    const AnchoredRect image = DesignOf(kAboutControls, "Image1").rect;
    Image1->setGeometry(ToQRect(image));
    Image1->setAttribute(Qt::WA_TranslucentBackground);
    Image1->setPixmap(ProgramIcon().pixmap(image.width, image.height));

    const QColor navy(0, 0, 128);
    Label5 = MakeLabel<QLabel>(this, "Label5");
    SetTextColour(Label5, navy);
    Label2 = MakeLabel<QLabel>(this, "Label2");
    Label4 = MakeLabel<QLabel>(this, "Label4");
    Label3 = MakeLabel<LinkLabel>(this, "Label3");
    Label6 = MakeLabel<QLabel>(this, "Label6");
    Label7 = MakeLabel<LinkLabel>(this, "Label7");
    Label8 = MakeLabel<QLabel>(this, "Label8");
    // A line that reads like a label, holding the whole path: a long one scrolls, and copies whole.
    Label9 = new QLineEdit(this);
    Label9->setObjectName(QStringLiteral("Label9"));
    Label9->setReadOnly(true);
    Label9->setFrame(false);
    Label9->setTextMargins(0, 0, 0, 0);
    Label9->setContentsMargins(0, 0, 0, 0);
    const ControlDesign& path = DesignOf(kAboutControls, "Label9");
    Label9->setFont(FontOf(path));
    Label9->setBackgroundRole(QPalette::Window);
    Label9->setGeometry(ToQRect(path.rect));
    Label9->setFocusPolicy(Qt::ClickFocus); // the tab order stays the memo, then "OK"
    for (LinkLabel* link : {Label3, Label7}) {
        link->setCursor(Qt::PointingHandCursor); // both links' design asks for it
        // The link is captured by value: the slot runs long after this loop has ended, and the
        // pointer is how the shared handlers tell the two links apart.
        connect(link, &LinkLabel::Clicked, this, [this, link] { Label3Click(link); });
        connect(link, &LinkLabel::MouseEntered, this, [link] { Label3MouseEnter(link); });
        connect(link, &LinkLabel::MouseLeft, this, [link] { Label3MouseLeave(link); });
    }

    Bevel1 = new QFrame(this);
    Bevel1->setObjectName(QStringLiteral("Bevel1"));
    Bevel1->setFrameShape(QFrame::HLine);
    Bevel1->setFrameShadow(QFrame::Sunken);
    Bevel1->setGeometry(ToQRect(DesignOf(kAboutControls, "Bevel1").rect));

    Label1 = MakeLabel<QLabel>(this, "Label1");
    SetTextColour(Label1, navy);

    const ControlDesign& ok = DesignOf(kAboutControls, "Button1");
    Button1 = new QPushButton(ToQString(ok.caption), this);
    Button1->setObjectName(ToQString(ok.name));
    Button1->setGeometry(ToQRect(ok.rect));
    if (ok.handCursor) {
        Button1->setCursor(Qt::PointingHandCursor);
    }
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });

    EnterPressesFocusedButton(*this);
}

void TAbout::CompleteForShowing() {
    // Memo1 doubles as the mark that this has run. Both Fill() and showEvent() call here, and only
    // the first call does the work; a second memo would otherwise lie over the first.
    if (Memo1 != nullptr) {
        return;
    }
    // "e-mail:", "web:" and "data:" end where their values begin.
    for (QLabel* label : {Label4, Label6, Label8}) {
        GrowToFit(*label);
    }
    // The list names its element type because it mixes QLabel and LinkLabel pointers, from which
    // none can be deduced.
    for (QLabel* label : std::initializer_list<QLabel*>{Label5, Label2, Label3, Label7}) {
        label->adjustSize();
    }
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setGeometry(ToQRect(DesignOf(kAboutControls, "Memo1").rect));
    Memo1->setFont(MemoFont());
    Memo1->setReadOnly(true);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // A child added to a widget that is already visible stays hidden until it is shown itself,
    // which matters when showEvent() is the first to get here.
    Memo1->show();
    // The memo is made after the button, so by order of creation alone it would come after "OK" in
    // the tab order.
    QWidget::setTabOrder(Memo1, Button1);
}

void TAbout::Fill(const AboutContents& contents) {
    // Memo1 is null until this has run, and Fill() may come before the first showing.
    CompleteForShowing();
    Label2->setText(ToQString(contents.copyright));
    Label3->setText(ToQString(contents.email));
    Label5->setText(ToQString(contents.nameAndVersion));
    Label7->setText(ToQString(contents.webSite));
    // No layout manages these labels, so each must be resized by hand to the width of its new
    // text.
    for (QLabel* label : std::initializer_list<QLabel*>{Label2, Label3, Label5, Label7}) {
        label->adjustSize();
    }
    SetTextColour(Label7, Qt::blue);
    SetTextColour(Label3, Qt::blue);
    Label1->setText(ToQString(contents.historyHeading));
    QStringList history;
    for (const std::string& line : contents.history) {
        history << ToQString(line);
    }
    // The break goes between lines only: "a" and "b" give "a\nb" with no blank line at the end,
    // and an empty history clears the memo.
    Memo1->setPlainText(history.join(u'\n'));
    ShowDataFolder(contents.dataFolder);
    // Every opening shows the data folder from its start, nothing selected.
    Label9->setCursorPosition(0);
}

void TAbout::SetCaption(std::string_view caption) {
    setWindowTitle(ToQString(caption));
}

void TAbout::PlaceBy(std::function<WindowPoint(WindowSize outer)> place) {
    PlaceDialogBy(*this, std::move(place));
}

void TAbout::ShowModal() {
    // Runs an event loop of its own and returns only when the dialog is closed; other events of
    // the program are handled meanwhile.
    exec();
}

void TAbout::Close() {
    // Hides the dialog and ends exec() without destroying the object, so the same dialog can be
    // filled and shown again.
    accept();
}

void TAbout::OpenAddress(std::string_view address) {
    ShellOpen(address, this);
}

void TAbout::ShowDataFolder(const std::filesystem::path& folder) {
    const QString whole = ToQString(PathText(folder));
    Label9->setText(whole);
    // The line may show only part of a long path, so the tooltip repeats all of it.
    Label9->setToolTip(whole);
}

void TAbout::Label3Click(LinkLabel* label) {
    // Whatever is not Label3 counts as the web link; the constructor connects only Label3 and
    // Label7 to this handler.
    m_form.Label3Click(label == Label3 ? AboutLink::Mail : AboutLink::Web);
}

void TAbout::Label3MouseEnter(LinkLabel* label) {
    QFont font = label->font();
    font.setBold(true);
    font.setUnderline(true);
    label->setFont(font);
}

// Sets the font outright and does not restore an earlier one, so hideEvent() can call it for both
// links, hovered or not. Only the underline goes; bold stays on.
void TAbout::Label3MouseLeave(LinkLabel* label) {
    QFont font = label->font();
    font.setBold(true);
    font.setUnderline(false);
    label->setFont(font);
}

void TAbout::Button1Click() {
    m_form.Button1Click();
}

void TAbout::showEvent(QShowEvent* event) {
    // A dialog shown without a Fill() before it gets its memo here.
    CompleteForShowing();
    QDialog::showEvent(event);
}

void TAbout::hideEvent(QHideEvent* event) {
    // A link the pointer rested on while the dialog closed gets no leave event; its hover ends here.
    for (LinkLabel* link : {Label3, Label7}) {
        Label3MouseLeave(link);
    }
    QDialog::hideEvent(event);
}

} // namespace norvane

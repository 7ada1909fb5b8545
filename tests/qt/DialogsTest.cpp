/*
 * Drives the Settings and About dialogs from the main window's buttons and checks what they show,
 * save and open. The dialogs are modal, so each test first sets up a WhenModalOpens callback and
 * only then clicks; the callback gets the open dialog, inspects it and closes it. Both dialogs are
 * members of the main window and are shown again at later openings, so several tests open one
 * twice to see what carries over.
 */
#include "common/MakerSettings.h"
#include "qt/LinkLabel.h"
#include "qt/ShellOpen.h"
#include "support/MessageBoxScript.h"
#include "support/ProgramFolder.h"
#include "support/qt/MainWindowTest.h"
#include "support/qt/ModalDialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QEnterEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <memory>
#include <string>
#include <vector>

namespace norvane::test {
namespace {

class DialogsTest : public MainWindowTest {
protected:
    // Away from the origin, main.left() and main.top() count in the centring sums; at 0, 0 a
    // dialog placed without them would pass too.
    void SetUp() override { Start().move(300, 100); }

    // Where the dialog belongs: centred over the main window's outer rectangle.
    QPoint CentredOverMain(const QWidget* dialog) const {
        // A main frame 800 wide at left 300 puts a dialog 435 wide at (800 - 435) / 2 + 300 = 482,
        // as the division drops the half.
        const QRect main = m_window->form.frameGeometry();
        const QSize size = dialog->frameGeometry().size();
        return {(main.width() - size.width()) / 2 + main.left(), (main.height() - size.height()) / 2 + main.top()};
    }

    // Opens Settings, lets `act` look at it, and closes it by "Save changes" or by its close box.
    void OpenSettings(const std::function<void(TSettings&)>& act, bool save) {
        const WhenModalOpens user([&](QWidget* modal) {
            auto* dialog = qobject_cast<TSettings*>(modal);
            // A failed ASSERT leaves only this lambda, so the test itself runs on after the click.
            ASSERT_NE(dialog, nullptr);
            act(*dialog);
            if (save) {
                Click(SaveButton(*dialog));
            } else {
                // Harmless when `act` has already closed the dialog, as the Enter test does: it
                // just stays hidden.
                dialog->close();
            }
        });
        Click(SettingsButton(m_window->form));
        EXPECT_FALSE(m_window->settings.isVisible());
    }
};

TEST_F(DialogsTest, SettingsShowsItsOptionsAndOpensCentredOverTheMainWindow) {
    OpenSettings(
        [&](TSettings& dialog) {
            EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Norvane - Settings"));
            EXPECT_TRUE(CheckAtStartOption(dialog)->isChecked());
            EXPECT_TRUE(RememberPlacementOption(dialog)->isChecked());
            EXPECT_EQ(CheckAtStartOption(dialog)->text(),
                      QStringLiteral("Skontrolovať update pri zapnutí programu (môže spomalit štart programu)"));
            EXPECT_EQ(RememberPlacementOption(dialog)->text(), QStringLiteral("Zapamätať si pozíciu a veľkosť okna"));
            EXPECT_EQ(dialog.frameGeometry().topLeft(), CentredOverMain(&dialog));
            // The frame's size, so any border and title bar the platform adds count in the 435 by
            // 203.
            EXPECT_EQ(dialog.frameGeometry().size(), QSize(435, 203));
        },
        false);
}

TEST_F(DialogsTest, SettingsSaveWritesTheTicksShownAndTheCloseBoxNothing) {
    OpenSettings([](TSettings& dialog) { CheckAtStartOption(dialog)->setChecked(false); }, true);
    // The whole file is compared, CRLF line ends and closing blank line included: 0 for the option
    // just cleared, 1 for the one left ticked.
    const std::string saved = "[Main]\r\nCheckUpdOnRun=0\r\nRememberPosSize=1\r\n\r\n";
    EXPECT_EQ(m_folder.ReadData("settings.vns"), saved);

    // The other option is cleared this time, so a write on closing would show as
    // RememberPosSize=0.
    OpenSettings([](TSettings& dialog) { RememberPlacementOption(dialog)->setChecked(false); }, false);
    EXPECT_EQ(m_folder.ReadData("settings.vns"), saved);
    EXPECT_TRUE(m_boxes.Shown().empty());
}

TEST_F(DialogsTest, EnterPressesTheFocusedButtonOnlyNotADefaultOne) {
    OpenSettings(
        [](TSettings& dialog) {
            // Clearing a tick makes the save visible: the file can hold CheckUpdOnRun=0 only if
            // Enter on the button really saved.
            CheckAtStartOption(dialog)->setChecked(false);
            CheckAtStartOption(dialog)->setFocus();
            // With a default button in the dialog, Return here would press it and close the
            // dialog.
            QTest::keyClick(CheckAtStartOption(dialog), Qt::Key_Return);
            EXPECT_TRUE(dialog.isVisible()) << "a check box has no button to press";
            SaveButton(dialog)->setFocus();
            QTest::keyClick(SaveButton(dialog), Qt::Key_Return);
            EXPECT_FALSE(dialog.isVisible());
        },
        false);
    EXPECT_EQ(m_folder.ReadData("settings.vns"), "[Main]\r\nCheckUpdOnRun=0\r\nRememberPosSize=1\r\n\r\n");

    const WhenModalOpens aboutUser([](QWidget* modal) {
        auto* about = qobject_cast<TAbout*>(modal);
        ASSERT_NE(about, nullptr);
        OkButton(*about)->setFocus();
        // The keypad's Enter is a key code of its own, Key_Enter and not Key_Return, so it is
        // tried separately.
        QTest::keyClick(OkButton(*about), Qt::Key_Enter, Qt::KeypadModifier);
        EXPECT_FALSE(about->isVisible());
    });
    Click(AboutButton(m_window->form));
    EXPECT_FALSE(m_window->about.isVisible());
}

// Adds known maker texts and a recording shell handler around the main window's life. Both are
// process-wide, so TearDown has to put them back for the tests that follow.
class AboutTest : public DialogsTest {
protected:
    void SetUp() override {
        m_maker = Maker();
        MakerSettings maker = m_maker;
        maker.supportEmail = "help@example.test";
        maker.webSite = "https://example.test/norvane";
        maker.copyright = "(c) Maker";
        // Set before the base SetUp starts the window, so the texts are in place whether they are
        // read at start or at opening.
        SetMaker(maker);
        // Stands in for the real shell: a clicked link is only noted, with the window it was
        // opened for.
        SetShellOpenHandler([this](const std::string& target, QWidget* owner) { m_opened.push_back({target, owner}); });
        DialogsTest::SetUp();
    }
    void TearDown() override {
        // The handler captures this fixture, so it must go before the fixture does; a later call
        // would write into a destroyed vector.
        SetShellOpenHandler(nullptr);
        SetMaker(m_maker);
        DialogsTest::TearDown();
    }

    MakerSettings m_maker;
    std::vector<std::pair<std::string, QWidget*>> m_opened;
};

TEST_F(AboutTest, ShowsTheTextsAndOpensTheLinksThroughTheShell) {
    const WhenModalOpens user([&](QWidget* modal) {
        auto* about = qobject_cast<TAbout*>(modal);
        ASSERT_NE(about, nullptr);
        EXPECT_EQ(about->windowTitle(), QStringLiteral("Norvane - About"));
        EXPECT_EQ(about->Label5->text(), QStringLiteral("Norvane [v 1.00 (build 31)]"));
        EXPECT_EQ(about->Label2->text(), QStringLiteral("(c) Maker"));
        EXPECT_EQ(about->Label3->text(), QStringLiteral("help@example.test"));
        EXPECT_EQ(about->Label7->text(), QStringLiteral("https://example.test/norvane"));
        EXPECT_TRUE(about->Label3->toolTip().isEmpty());
        EXPECT_EQ(about->Label3->palette().color(QPalette::WindowText), QColor(Qt::blue));
        EXPECT_EQ(about->Label1->text(), QStringLiteral("Popisy zmien v jednotlivých verziách:"));
        EXPECT_EQ(about->Memo1->toPlainText(), QStringLiteral("[v 1.00 (build 31)]\n+ prvá oficiálne vydaná verzia"));
        EXPECT_TRUE(about->Memo1->isReadOnly());
        EXPECT_EQ(about->size(), QSize(430, 478));
        EXPECT_EQ(about->frameGeometry().topLeft(), CentredOverMain(about));

        // The order of the links here is the order in which m_opened must list their targets.
        for (LinkLabel* link : {about->Label3, about->Label7}) {
            QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
            // sendEvent delivers at once, so the font can be checked on the very next line without
            // moving a real pointer.
            QApplication::sendEvent(link, &enter);
            EXPECT_TRUE(link->font().bold() && link->font().underline());
            QEvent leave(QEvent::Leave);
            QApplication::sendEvent(link, &leave);
            EXPECT_TRUE(link->font().bold() && !link->font().underline());
            QTest::mouseClick(link, Qt::LeftButton);
        }
        Click(OkButton(*about));
    });
    Click(AboutButton(m_window->form));
    EXPECT_FALSE(m_window->about.isVisible());
    // The e-mail label shows the bare address, but its click opens a mailto target with a subject
    // and an empty body; the web address goes out unchanged. The owner is compared by address and
    // must be the About dialog, not the main window.
    const std::vector<std::pair<std::string, QWidget*>> opened = {
        {"mailto:help@example.test?subject=Otazka k Norvane&body=", &m_window->about},
        {"https://example.test/norvane", &m_window->about}};
    EXPECT_EQ(m_opened, opened);
}

TEST_F(AboutTest, ALinkHoveredWhileTheDialogClosesIsNotUnderlinedAtTheNextOpening) {
    const WhenModalOpens firstOpening([](QWidget* modal) {
        auto* about = qobject_cast<TAbout*>(modal);
        ASSERT_NE(about, nullptr);
        QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
        QApplication::sendEvent(about->Label7, &enter);
        // Without the underline in place now, the second opening would prove nothing.
        ASSERT_TRUE(about->Label7->font().underline());
        // Escape closes the dialog with no leave event sent, so the link is still in its hovered
        // look at that moment.
        QTest::keyClick(about, Qt::Key_Escape);
    });
    Click(AboutButton(m_window->form));
    EXPECT_FALSE(m_window->about.isVisible());
    const WhenModalOpens secondOpening([](QWidget* modal) {
        auto* about = qobject_cast<TAbout*>(modal);
        ASSERT_NE(about, nullptr);
        EXPECT_TRUE(about->Label7->font().bold() && !about->Label7->font().underline());
        about->close();
    });
    Click(AboutButton(m_window->form));
}

TEST_F(AboutTest, MakerTextsAndTheCaptionAreShownAsTheyAreNotAsMarkup) {
    // Starts from the texts SetUp installed; TearDown restores the earlier ones from m_maker, so
    // this change needs no undoing here.
    MakerSettings maker = Maker();
    maker.copyright = "<b>(c)</b> Maker &amp; Co";
    SetMaker(maker);
    m_window->form.setWindowTitle(QStringLiteral("<i>Norvane</i>"));
    const WhenModalOpens aboutUser([](QWidget* modal) {
        auto* about = qobject_cast<TAbout*>(modal);
        ASSERT_NE(about, nullptr);
        // For Label2 the raw text has 25 characters, while markup would show only the 14 of "(c)
        // Maker & Co" and leave the label narrower.
        for (QLabel* label : {about->Label2, about->Label5}) {
            // Sized to its text: as wide as the text with its tags, which markup would not show.
            EXPECT_GE(label->width(), label->fontMetrics().horizontalAdvance(label->text()))
                << label->objectName().toStdString();
        }
        about->close();
    });
    Click(AboutButton(m_window->form));
}

// The data folder in use shows at every opening whole, however long: read-only, its start in view,
// to be scrolled, selected and copied whole, with the whole path as its tip too.
TEST_F(AboutTest, ShowsTheDataFolderWhole) {
    const QString inUse = QString::fromStdString((m_folder.Folder() / "Data").string());
    // 210 characters, far more than fit the field's 327 pixels.
    const QString longer = QStringLiteral("/srv/") + QString(200, u'x') + QStringLiteral("/Data");
    // The first round ends with the longer path shown, so the second proves that opening the
    // dialog puts the folder in use back.
    for (int opening = 0; opening < 2; ++opening) {
        const WhenModalOpens user([&](QWidget* modal) {
            auto* about = qobject_cast<TAbout*>(modal);
            ASSERT_NE(about, nullptr);
            QLineEdit* shown = about->Label9;
            EXPECT_EQ(shown->text(), inUse);
            EXPECT_EQ(shown->toolTip(), inUse);
            EXPECT_EQ(shown->cursorPosition(), 0);
            EXPECT_TRUE(shown->isReadOnly());
            EXPECT_EQ(shown->geometry(), QRect(90, 88, 327, 13));
            about->ShowDataFolder(longer.toStdString());
            EXPECT_EQ(shown->text(), longer);
            EXPECT_EQ(shown->toolTip(), longer);
            // The selection yields the path in full only if the field holds it uncut, without an
            // ellipsis.
            shown->selectAll();
            EXPECT_EQ(shown->selectedText(), longer);
            about->close();
        });
        Click(AboutButton(m_window->form));
    }
}

} // namespace
} // namespace norvane::test

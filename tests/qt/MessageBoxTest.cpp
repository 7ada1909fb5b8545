/*
 * Tests ShowMessageBox on real Qt boxes and ShowErrorReport on recorded ones. ShowMessageBox
 * returns only once its box is closed, so a test first sets up a WhenModalOpens handler, which
 * OnBox narrows to a QMessageBox; the handler inspects the open box and then closes it by key,
 * click or close(). The returned id shows how that was taken. ShowErrorReport is checked through
 * MessageBoxScript, which keeps the message, caption and flags of each request.
 */
#include "qt/MessageBox.h"
#include "common/Cp1250Literal.h"
#include "common/MakerSettings.h"
#include "qt/ProgramIcon.h"
#include "support/MessageBoxScript.h"
#include "support/qt/ModalDialog.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace norvane::test {
namespace {

// The real message box, handed to `act` once it is open; `act` must close it.
std::function<void(QWidget*)> OnBox(std::function<void(QMessageBox&)> act) {
    // Takes over `act`, so the handler stays valid after OnBox has returned. If the modal window
    // is not a message box, the assertion fails and leaves the handler without running `act`.
    return [act = std::move(act)](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        ASSERT_NE(box, nullptr);
        act(*box);
    };
}

// Counts visible windows only, so a hidden top-level widget that still exists does not matter.
bool NoVisibleWindowLeft() {
    const auto widgets = QApplication::topLevelWidgets();
    return std::none_of(widgets.begin(), widgets.end(), [](QWidget* w) { return w->isVisible(); });
}

// The real box of each kind: its icon, buttons and default button, its frame's buttons, the
// program's icon, and the answers of Enter, Escape and the close box.
TEST(ShowMessageBox, EachKindShowsItsIconAndButtonsAndAnswersEnterEscapeAndTheCloseBox) {
    // The last three are the ids that ShowMessageBox has to return. With OK as the single button,
    // each way out gives IdOk; with Yes and No, Enter gives IdYes while Escape and the close box
    // give IdNo.
    struct Case {
        const char* name;
        unsigned flags;
        QMessageBox::Icon icon;
        QMessageBox::StandardButtons buttons;
        int enter, escape, closeBox;
    };
    const Case cases[] = {
        {"plain", mb::Ok, QMessageBox::NoIcon, QMessageBox::Ok, mb::IdOk, mb::IdOk, mb::IdOk},
        {"error", mb::IconError, QMessageBox::Critical, QMessageBox::Ok, mb::IdOk, mb::IdOk, mb::IdOk},
        {"warning", mb::IconWarning, QMessageBox::Warning, QMessageBox::Ok, mb::IdOk, mb::IdOk, mb::IdOk},
        {"information", mb::IconInformation, QMessageBox::Information, QMessageBox::Ok, mb::IdOk, mb::IdOk, mb::IdOk},
        {"question", mb::IconQuestion | mb::YesNo, QMessageBox::Question, QMessageBox::Yes | QMessageBox::No, mb::IdYes,
         mb::IdNo, mb::IdNo},
        {"information question", mb::IconInformation | mb::YesNo, QMessageBox::Information,
         QMessageBox::Yes | QMessageBox::No, mb::IdYes, mb::IdNo, mb::IdNo},
    };
    // Compared as images of one size, because QIcon has no comparison of its own.
    const QImage programIcon = ProgramIcon().pixmap(16).toImage();
    for (const Case& c : cases) {
        // A box can be answered once, so each kind is opened three times, once for each way of
        // closing it.
        for (const auto& [how, expected] :
             {std::pair{"Enter", c.enter}, {"Escape", c.escape}, {"close box", c.closeBox}}) {
            // A named string for the lambda below: not every compiler lets a lambda capture a
            // structured binding, and comparing `how` itself with "Enter" would compare pointers,
            // not text.
            const std::string how_ = how;
            const WhenModalOpens user(OnBox([&](QMessageBox& box) {
                EXPECT_EQ(box.windowTitle(), QStringLiteral("Norvane")) << c.name;
                EXPECT_EQ(box.icon(), c.icon) << c.name;
                EXPECT_EQ(box.standardButtons(), c.buttons) << c.name;
                const QMessageBox::StandardButton defaultButton =
                    c.buttons.testFlag(QMessageBox::Yes) ? QMessageBox::Yes : QMessageBox::Ok;
                EXPECT_EQ(box.defaultButton(), box.button(defaultButton)) << c.name;
                EXPECT_TRUE(box.windowFlags().testFlag(Qt::WindowCloseButtonHint)) << c.name;
                // The frame offers neither minimize nor maximize, only the close box checked
                // above.
                EXPECT_FALSE(box.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint))
                    << c.name;
                EXPECT_EQ(box.windowIcon().pixmap(16).toImage(), programIcon) << c.name;
                if (how_ == "Enter") {
                    QTest::keyClick(&box, Qt::Key_Return);
                } else if (how_ == "Escape") {
                    QTest::keyClick(&box, Qt::Key_Escape);
                } else {
                    box.close();
                }
            }));
            EXPECT_EQ(ShowMessageBox("Text", "Norvane", c.flags), expected) << c.name << ", " << how;
        }
    }
    EXPECT_TRUE(NoVisibleWindowLeft());
}

// Enter presses the default button until the focus moves to another one, which it then presses.
TEST(ShowMessageBox, EnterPressesTheFocusedButtonOnceTheUserMovedTheFocus) {
    const WhenModalOpens user(OnBox([](QMessageBox& box) {
        QAbstractButton* no = box.button(QMessageBox::No);
        // The default button is Yes, so the answer IdNo can only come from the button that has the
        // focus.
        no->setFocus();
        QTest::keyClick(no, Qt::Key_Return);
    }));
    EXPECT_EQ(ShowMessageBox("Zmazať?"_cp, "Norvane", mb::IconQuestion | mb::YesNo), mb::IdNo);
}

// A text whose lines end in CR LF (the update offer) breaks once per line, as a lone CR does.
TEST(ShowMessageBox, CrLfAndLoneCrAreOneLineBreakEach) {
    QString shown;
    const WhenModalOpens user(OnBox([&](QMessageBox& box) {
        // Copied while the box is open, for the checks after it has closed.
        shown = box.text();
        box.button(QMessageBox::Ok)->click();
    }));
    EXPECT_EQ(ShowMessageBox("one\r\ntwo\rthree\r\n\r\nfour", "Norvane", mb::IconInformation), mb::IdOk);
    // The pair of CR LF after "three" gives two breaks and so one empty line; counting CR and LF
    // apart would give three.
    EXPECT_EQ(shown, QStringLiteral("one\ntwo\nthree\n\nfour"));
    EXPECT_TRUE(NoVisibleWindowLeft());
}

TEST(ShowErrorReport, ShowsTheLiteralReportInAnErrorBoxWithTheDetailAfterAnEmptyLine) {
    // The maker settings are shared by the whole process, so a copy is kept to put back after the
    // calls.
    const MakerSettings saved = Maker();
    MakerSettings maker = saved;
    maker.supportEmail = "help@example.test";
    maker.webSite = "https://example.test/";
    SetMaker(maker);
    const std::string report(
        "Nastala neočakávaná chyba č. #00002.\rChybu prosím nahláste na e-mail (\"help@example.test\") . "
        "Skontrolujte aktuálnosť verzie vášho programu na \"https://example.test/\". "_cp);
    const MessageBoxScript boxes;
    ShowErrorReport("#00002", "", "Norvane");
    ShowErrorReport("#00002", "Chýba súbor."_cp, "Norvane");
    // Restored before the first assertion, which could otherwise leave the test with the example
    // address still set for the tests that follow.
    SetMaker(saved);
    ASSERT_EQ(boxes.Shown().size(), 2u);
    EXPECT_EQ(boxes.Shown()[0].message, report) << "no empty lines follow without a detail";
    // With a detail, two CR come between it and the report: the first ends the last line, the
    // second makes the empty one.
    EXPECT_EQ(boxes.Shown()[1].message, report + "\r\r" + std::string("Chýba súbor."_cp));
    for (const MessageBoxRequest& shown : boxes.Shown()) {
        EXPECT_EQ(shown.caption, "Norvane");
        EXPECT_EQ(shown.flags, mb::IconError);
    }
}

} // namespace
} // namespace norvane::test

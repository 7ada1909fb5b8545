#include "common/ui/MessageBox.h"
#include "support/ui/ModalDialog.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <gtest/gtest.h>

#include <algorithm>

using namespace norvane;

// A text whose lines end in CR LF (the update offer) breaks once per line, as a lone CR does.
TEST(ShowMessageBox, CrLfAndLoneCrAreOneLineBreakEach) {
    QString shown;
    const test::WhenModalOpens user([&](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        ASSERT_NE(box, nullptr);
        shown = box->text();
        ASSERT_NE(box->button(QMessageBox::Ok), nullptr);
        box->button(QMessageBox::Ok)->click();
    });
    EXPECT_EQ(ShowMessageBox("one\r\ntwo\rthree\r\n\r\nfour", "Norvane", mb::IconInformation), mb::IdOk);
    EXPECT_EQ(shown, QStringLiteral("one\ntwo\nthree\n\nfour"));
    const auto widgets = QApplication::topLevelWidgets();
    EXPECT_TRUE(std::none_of(widgets.begin(), widgets.end(), [](QWidget* w) { return w->isVisible(); }));
}

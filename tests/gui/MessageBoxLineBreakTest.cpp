#include "common/ui/MessageBox.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <gtest/gtest.h>

#include <algorithm>

using namespace norvane;

// A text whose lines end in CR LF (the update offer) breaks once per line, as a lone CR does.
TEST(ShowMessageBox, CrLfAndLoneCrAreOneLineBreakEach) {
    QString shown;
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            shown = box->text();
            box->button(QMessageBox::Ok)->click();
        }
    });
    closer.start(10);
    EXPECT_EQ(ShowMessageBox("one\r\ntwo\rthree\r\n\r\nfour", "Norvane", mb::IconInformation), mb::IdOk);
    EXPECT_EQ(shown, QStringLiteral("one\ntwo\nthree\n\nfour"));
    const auto widgets = QApplication::topLevelWidgets();
    EXPECT_TRUE(std::none_of(widgets.begin(), widgets.end(), [](QWidget* w) { return w->isVisible(); }));
}

#include "qt/GroupBox.h"
#include "support/ProgramFolder.h"
#include "support/qt/MainWindow.h"
#include "support/MessageBoxScript.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <vector>

namespace norvane::test {
namespace {

struct Placement {
    const char* name;
    const char* text; // nullptr: no caption to check
    QRect design;
    QRect resized; // in a window of 600 x 600
};

// Outer width grows by 114 and height by 104; BitBtn1 keeps its centre at 224/449 of its group's width.
const Placement kPlacements[] = {
    {"GroupBox1", "New/edit item:  ", {16, 16, 448, 137}, {16, 16, 562, 137}},
    {"Label1", "Item name:", {8, 27, 87, 13}, {8, 27, 87, 13}},
    {"Eitem", "", {104, 24, 121, 21}, {104, 24, 121, 21}},
    {"Label2", "MAC address:", {8, 51, 87, 13}, {8, 51, 87, 13}},
    {"Emac", "", {104, 48, 121, 21}, {104, 48, 121, 21}},
    {"Label3", "Broadcast IP:", {8, 75, 87, 13}, {8, 75, 87, 13}},
    {"Ebroadcast", "255.255.255.255", {104, 72, 121, 21}, {104, 72, 121, 21}},
    {"Bevel1", nullptr, {248, 12, 2, 115}, {248, 12, 2, 115}},
    {"Label4", "IP adress:", {256, 27, 71, 13}, {256, 27, 71, 13}},
    {"Eip", "", {336, 24, 105, 21}, {336, 24, 105, 21}},
    {"Label5", "Subnet mask:", {256, 51, 71, 13}, {256, 51, 71, 13}},
    {"Esubnet", "255.255.255.0", {336, 48, 105, 21}, {336, 48, 105, 21}},
    {"BitBtn2", "Add item", {104, 99, 97, 30}, {104, 99, 97, 30}},
    {"BitBtn4", "Calculate broadcast IP", {280, 80, 161, 30}, {280, 80, 161, 30}},
    {"GroupBox2", "Items list: ", {16, 168, 449, 185}, {16, 168, 563, 289}},
    {"CheckListBox1", nullptr, {16, 16, 417, 113}, {16, 16, 531, 217}},
    {"BitBtn1", "Wakeup selected", {140, 136, 169, 39}, {197, 240, 169, 39}},
    {"BitBtn3", "Delete item", {16, 136, 97, 30}, {16, 240, 97, 30}},
    {"BitBtn7", "About", {10, 363, 130, 35}, {10, 467, 130, 35}},
    {"BitBtn8", "Check for updates", {10, 411, 130, 35}, {10, 515, 130, 35}},
    {"BitBtn13", "Settings", {338, 363, 130, 35}, {452, 467, 130, 35}},
    {"BitBtn9", "Exit", {338, 411, 130, 35}, {452, 515, 130, 35}},
};

QString TextOf(const QWidget* widget) {
    if (const auto* label = qobject_cast<const QLabel*>(widget)) {
        return label->text();
    }
    if (const auto* edit = qobject_cast<const QLineEdit*>(widget)) {
        return edit->text();
    }
    if (const auto* group = qobject_cast<const QGroupBox*>(widget)) {
        return group->title();
    }
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) {
        return button->text();
    }
    return {};
}

// A caption too wide for its label in the fallback face grows to the left; its right edge holds.
void ExpectAt(const QWidget* control, const QRect& expected, const char* name) {
    if (qobject_cast<const QLabel*>(control) != nullptr && control->width() > expected.width()) {
        EXPECT_EQ(control->geometry().adjusted(control->width() - expected.width(), 0, 0, 0), expected) << name;
        EXPECT_LE(control->width(), control->sizeHint().width()) << name;
    } else {
        EXPECT_EQ(control->geometry(), expected) << name;
    }
}

class MainWindowLayoutTest : public ::testing::Test {
protected:
    void TearDown() override { EXPECT_TRUE(QApplication::topLevelWidgets().isEmpty()); }

    ProgramFolder m_folder;
    MessageBoxScript m_boxes;
};

TEST_F(MainWindowLayoutTest, ControlsSitAtTheirDesignPlacesAndFollowTheirAnchors) {
    MainWindow window(m_folder.Exe());
    TForm1& form = window.form;
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    EXPECT_EQ(form.objectName(), QStringLiteral("Form1"));
    EXPECT_EQ(form.frameGeometry().size(), QSize(486, 496));
    for (const Placement& p : kPlacements) {
        const QWidget* control = Find<QWidget>(form, p.name);
        ASSERT_NE(control, nullptr);
        ExpectAt(control, p.design, p.name);
        if (p.text != nullptr) {
            EXPECT_EQ(TextOf(control), QString::fromLatin1(p.text)) << p.name;
        }
    }

    const QSize frame = form.frameGeometry().size() - form.size();
    form.resize(QSize(600, 600) - frame);
    for (const Placement& p : kPlacements) {
        ExpectAt(Find<QWidget>(form, p.name), p.resized, p.name);
    }
    form.resize(QSize(486, 496) - frame);
    for (const Placement& p : kPlacements) {
        ExpectAt(Find<QWidget>(form, p.name), p.design, p.name);
    }
}

TEST_F(MainWindowLayoutTest, EachGroupsControlsLieInsideTheFrameLineItsCaptionSitsOn) {
    MainWindow window(m_folder.Exe());
    for (const char* name : {"GroupBox1", "GroupBox2"}) {
        const auto* group = Find<GroupBox>(window.form, name);
        ASSERT_NE(group, nullptr);
        // Inside the line, which is drawn one pixel wide (two with its light edge).
        const QRect inside = group->FrameRect().adjusted(2, 2, -2, -2);
        for (const QWidget* control : group->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            EXPECT_TRUE(inside.contains(control->geometry())) << control->objectName().toStdString();
        }
    }
}

TEST_F(MainWindowLayoutTest, TabOrderAndHandCursorsFollowTheDesign) {
    MainWindow window(m_folder.Exe());
    std::vector<QString> order;
    QWidget* widget = Find<QWidget>(window.form, "BitBtn7");
    do {
        if ((widget->focusPolicy() & Qt::TabFocus) != 0 && widget->window() == &window.form) {
            order.push_back(widget->objectName());
        }
        widget = widget->nextInFocusChain();
    } while (widget->objectName() != QStringLiteral("BitBtn7"));
    const std::vector<QString> expected = {"BitBtn7", "BitBtn8",       "BitBtn13", "BitBtn9", "Eitem",
                                           "Emac",    "Ebroadcast",    "Eip",      "Esubnet", "BitBtn2",
                                           "BitBtn4", "CheckListBox1", "BitBtn1",  "BitBtn3"};
    EXPECT_EQ(order, expected);

    for (const char* name : {"BitBtn7", "BitBtn8", "BitBtn13", "BitBtn9"}) {
        EXPECT_EQ(Find<QWidget>(window.form, name)->cursor().shape(), Qt::PointingHandCursor) << name;
    }
    EXPECT_EQ(Find<QWidget>(window.form, "BitBtn1")->cursor().shape(), Qt::ArrowCursor);
}

} // namespace
} // namespace norvane::test

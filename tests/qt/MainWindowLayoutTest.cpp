/*
 * Checks the places, captions, tab order and cursors of the real main window against the design
 * table kMainWindowControls. Places at the design size come from that table through DesignRect,
 * while those in the enlarged window are written out in kPlacements, so the two lists have to name
 * the same controls. ExpectAt makes the comparison and allows for labels that had to grow. As the
 * table is itself the yardstick here, the last test holds some of its entries against literal
 * figures.
 */
#include "forms/MainWindowDesign.h"
#include "qt/GroupBox.h"
#include "qt/QtText.h"
#include "support/MessageBoxScript.h"
#include "support/ProgramFolder.h"
#include "support/qt/MainWindow.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <iterator>
#include <string>
#include <vector>

namespace norvane::test {
namespace {

// The rectangle is in the coordinates of the control's parent, as QWidget::geometry() is, so a
// control in a group box counts from that group's corner.
struct Placement {
    const char* name;
    QRect resized; // in a window of 600 x 600
};

// Outer width grows by 114 and height by 104; BitBtn1 keeps its centre at 224/449 of its group's width.
const Placement kPlacements[] = {
    {"GroupBox1", {16, 16, 562, 137}},     {"Label1", {8, 27, 87, 13}},      {"Eitem", {104, 24, 121, 21}},
    {"Label2", {8, 51, 87, 13}},           {"Emac", {104, 48, 121, 21}},     {"Label3", {8, 75, 87, 13}},
    {"Ebroadcast", {104, 72, 121, 21}},    {"Bevel1", {248, 12, 2, 115}},    {"Label4", {256, 27, 71, 13}},
    {"Eip", {336, 24, 105, 21}},           {"Label5", {256, 51, 71, 13}},    {"Esubnet", {336, 48, 105, 21}},
    {"BitBtn2", {104, 99, 97, 30}},        {"BitBtn4", {280, 80, 161, 30}},  {"GroupBox2", {16, 168, 563, 289}},
    {"CheckListBox1", {16, 16, 531, 217}}, {"BitBtn1", {197, 240, 169, 39}}, {"BitBtn3", {16, 240, 97, 30}},
    {"BitBtn7", {10, 467, 130, 35}},       {"BitBtn8", {10, 515, 130, 35}},  {"BitBtn13", {452, 467, 130, 35}},
    {"BitBtn9", {452, 515, 130, 35}},
};

// Turns the table's left, top, width and height into a QRect for comparison with a widget's
// geometry.
QRect DesignRect(const char* name) {
    const AnchoredRect rect = DesignOf(kMainWindowControls, name).rect;
    return {rect.left, rect.top, rect.width, rect.height};
}

// Each kind of widget keeps its text under another property, hence the casts. A widget of none of
// these kinds gives an empty string, so its caption in the design has to be empty too.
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
    // Cuts the extra width off the left side before comparing. A label expected at x 8 with width
    // 87 that is 95 wide has to start at x 0: moving its left edge by 8 gives the expected
    // rectangle, and the right edge is the same in both. The size hint is the upper limit, so a
    // label may not grow beyond what its text needs.
    if (qobject_cast<const QLabel*>(control) != nullptr && control->width() > expected.width()) {
        EXPECT_EQ(control->geometry().adjusted(control->width() - expected.width(), 0, 0, 0), expected) << name;
        EXPECT_LE(control->width(), control->sizeHint().width()) << name;
    } else {
        EXPECT_EQ(control->geometry(), expected) << name;
    }
}

class MainWindowLayoutTest : public ::testing::Test {
protected:
    // The window is a local variable of the test body and so is destroyed before this runs; a
    // top-level widget found here was left behind.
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
    // Equal counts keep the two lists in step: a control added to the design without a line in
    // kPlacements fails here, where the loops below would pass over it.
    ASSERT_EQ(std::size(kPlacements), kMainWindowControls.size());
    for (const Placement& p : kPlacements) {
        const QWidget* control = Find<QWidget>(form, p.name);
        ASSERT_NE(control, nullptr);
        ExpectAt(control, DesignRect(p.name), p.name);
        EXPECT_EQ(TextOf(control), ToQString(DesignOf(kMainWindowControls, p.name).caption)) << p.name;
    }

    // The design gives the outer size, but resize() sets the size without the frame. The
    // difference is measured once and taken off each size asked for, so the whole window becomes
    // 600 x 600.
    const QSize frame = form.frameGeometry().size() - form.size();
    form.resize(QSize(600, 600) - frame);
    for (const Placement& p : kPlacements) {
        ExpectAt(Find<QWidget>(form, p.name), p.resized, p.name);
    }
    // Going back has to restore each design rectangle exactly, so resizing may not leave a
    // rounding error behind.
    form.resize(QSize(486, 496) - frame);
    for (const Placement& p : kPlacements) {
        ExpectAt(Find<QWidget>(form, p.name), DesignRect(p.name), p.name);
    }
}

TEST_F(MainWindowLayoutTest, EachGroupsControlsLieInsideTheFrameLineItsCaptionSitsOn) {
    // The window is not shown here: the geometry and the frame line are compared as they stand
    // after construction.
    MainWindow window(m_folder.Exe());
    for (const char* name : {"GroupBox1", "GroupBox2"}) {
        const auto* group = Find<GroupBox>(window.form, name);
        ASSERT_NE(group, nullptr);
        // Inside the line, which is drawn one pixel wide (two with its light edge).
        const QRect inside = group->FrameRect().adjusted(2, 2, -2, -2);
        // Direct children only, since the geometry of a deeper widget is relative to its own
        // parent and could not be compared with this group's frame.
        for (const QWidget* control : group->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            EXPECT_TRUE(inside.contains(control->geometry())) << control->objectName().toStdString();
        }
    }
}

TEST_F(MainWindowLayoutTest, TabOrderAndHandCursorsFollowTheDesign) {
    MainWindow window(m_folder.Exe());
    std::vector<QString> order;
    QWidget* widget = Find<QWidget>(window.form, "BitBtn7");
    // The focus chain is a ring that also holds widgets Tab does not stop at, so these are
    // filtered out. The test comes after the step because the walk starts on the very control that
    // ends it.
    do {
        if ((widget->focusPolicy() & Qt::TabFocus) != 0 && widget->window() == &window.form) {
            order.push_back(widget->objectName());
        }
        widget = widget->nextInFocusChain();
    } while (widget->objectName() != QStringLiteral("BitBtn7"));
    // The order of the entries in the design table is the tab order, so moving an entry there
    // changes what is expected here.
    std::vector<QString> expected;
    for (const ControlDesign& control : kMainWindowControls) {
        if (TakesTab(control.kind)) {
            expected.push_back(ToQString(control.name));
        }
        if (control.kind == ControlKind::Button) {
            EXPECT_EQ(Find<QWidget>(window.form, std::string(control.name).c_str())->cursor().shape(),
                      control.handCursor ? Qt::PointingHandCursor : Qt::ArrowCursor)
                << control.name;
        }
    }
    EXPECT_EQ(order, expected);
}

// The table against a few of the design's own figures, so that it is not only checked against itself.
TEST(MainWindowDesignTest, TheTableHoldsTheDesignsFigures) {
    EXPECT_EQ(kMainWindowOuter.width, 486);
    EXPECT_EQ(kMainWindowOuter.height, 496);
    const ControlDesign& eitem = DesignOf(kMainWindowControls, "Eitem");
    EXPECT_EQ(eitem.parent, "GroupBox1");
    EXPECT_EQ(QRect(eitem.rect.left, eitem.rect.top, eitem.rect.width, eitem.rect.height), QRect(104, 24, 121, 21));
    const ControlDesign& wake = DesignOf(kMainWindowControls, "BitBtn1");
    EXPECT_EQ(wake.caption, "Wakeup selected");
    // Bottom alone, with neither side: the button follows the lower edge and keeps its relative
    // centre, as the figures for BitBtn1 in kPlacements expect.
    EXPECT_EQ(wake.anchors, Anchor::Bottom);
    EXPECT_EQ(DesignOf(kMainWindowControls, "Ebroadcast").caption, "255.255.255.255");
    EXPECT_EQ(kMainWindowControls.front().name, "BitBtn7"); // Tab starts at About
}

} // namespace
} // namespace norvane::test

// The main window's controls and their events: each reaches its command, and the window shows and
// gives back what the commands put in it. What the commands decide is tested against a scripted
// window (tests/forms/MainFormTest.cpp).
#include "common/Cp1250Literal.h"
#include "qt/CheckListBox.h"
#include "support/MessageBoxScript.h"
#include "support/ProgramFolder.h"
#include "support/qt/MainWindowTest.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace norvane::test {
namespace {

using namespace std::string_literals;

// The helpers read m_window when they are called, so a test has to call Start() before using any
// of them. Data for the list goes into m_folder before Start().
class MainWindowEventsTest : public MainWindowTest {
protected:
    [[nodiscard]] const TForm1& Form() const { return m_window->form; }
    CheckListBox* List() { return ItemList(Form()); }

    // Joins text and tick of each row, such as "A [x]", so that one comparison covers the text,
    // the order and the ticks of the whole list.
    std::vector<std::string> Lines() {
        std::vector<std::string> lines;
        for (int row = 0; row < List()->count(); ++row) {
            lines.push_back(List()->LineText(row) + (List()->Checked(row) ? " [x]" : " [ ]"));
        }
        return lines;
    }

    void ClickLine(int row) {
        const QRect line = List()->visualItemRect(List()->item(row));
        QTest::mouseClick(List()->viewport(), Qt::LeftButton, {}, line.center() + QPoint(line.width() / 4, 0));
    }

    void ClickTickBox(int row) {
        QTest::mouseClick(List()->viewport(), Qt::LeftButton, {}, List()->TickBoxRect(row).center());
    }
};

TEST_F(MainWindowEventsTest, EachButtonReachesItsCommand) {
    // One ticked item, woken on loopback.
    m_folder.WriteData("items.vns", "[A]\r\nchecked=1\r\nmac=001122334455\r\nbroadcast=127.0.0.1\r\n\r\n");
    TForm1& form = Start();
    // `before` prepares the window for the click on `button`, and `after` checks what the command
    // left in it. An empty message with flags set means that the text of the box is not compared,
    // as for BitBtn8.
    struct Case {
        const char* button;
        std::function<void()> before;
        std::string_view message;      // the box the command shows
        std::optional<unsigned> flags; // none: no box
        std::function<void()> after;
    };
    // The cases share one window and run in this order, so each starts from the state the one
    // before it left. The item written above is ticked, which gives BitBtn1 something to wake.
    const Case cases[] = {
        {"BitBtn2", [] {}, "Zadajte prosím názov položky."_cp, mb::IconError,
         [&] { EXPECT_EQ(form.focusWidget(), NameField(form)) << "the field at fault gets the focus"; }},
        {"BitBtn1", [] {}, "Magický paket bol zaslaný."_cp, mb::Ok, [] {}},
        {"BitBtn3", [&] { ClickLine(0); }, "Nazoaj chcete označenú položku zmazať?"_cp, mb::IconQuestion | mb::YesNo,
         [] {}},
        {"BitBtn4",
         [&] {
             IpField(form)->setText(QStringLiteral("10.1.2.3"));
             SubnetField(form)->setText(QStringLiteral("255.0.0.0"));
         },
         "", std::nullopt, [&] { EXPECT_EQ(BroadcastField(form)->text(), QStringLiteral("10.255.255.255")); }},
        // Offline: the interactive check says so; the quiet one at start-up said nothing.
        {"BitBtn8", [] {}, "", mb::IconWarning, [] {}},
    };
    for (const Case& c : cases) {
        // Drops the boxes of earlier cases, so that the count below is that of this command alone.
        m_boxes.Clear();
        c.before();
        Click(Find<QPushButton>(form, c.button));
        if (!c.flags) {
            EXPECT_TRUE(m_boxes.Shown().empty()) << c.button;
        } else {
            // Has to stop the test when it fails, since the lines below read the first box.
            ASSERT_EQ(m_boxes.Shown().size(), 1U) << c.button;
            EXPECT_EQ(m_boxes.Shown()[0].flags, *c.flags) << c.button;
            EXPECT_EQ(m_boxes.Shown()[0].caption, "Norvane") << c.button;
            if (!c.message.empty()) {
                EXPECT_EQ(m_boxes.Shown()[0].message, c.message) << c.button;
            }
        }
        c.after();
    }
}

TEST_F(MainWindowEventsTest, AClickOnALineShowsItsItemAndAClickOnItsBoxOrSpaceTicksIt) {
    // Neither item has a `checked` line, and both come up ticked: a missing value counts as
    // ticked.
    m_folder.WriteData("items.vns", "[A]\r\nmac=0A\r\nbroadcast=10.0.0.1\r\n\r\n[B]\r\nmac=0B\r\n\r\n");
    TForm1& form = Start();

    ClickLine(0);
    EXPECT_EQ(List()->SelectedRow(), 0);
    EXPECT_EQ(NameField(Form())->text(), QStringLiteral("A"));
    EXPECT_EQ(MacField(Form())->text(), QStringLiteral("0A"));
    EXPECT_EQ(BroadcastField(Form())->text(), QStringLiteral("10.0.0.1"));
    EXPECT_EQ(Lines(), (std::vector{"A [x]"s, "B [x]"s})) << "a selection changes no tick";

    // A click on the box of another line selects that line, shows it and toggles it.
    ClickTickBox(1);
    EXPECT_EQ(List()->SelectedRow(), 1);
    EXPECT_EQ(NameField(Form())->text(), QStringLiteral("B"));
    EXPECT_EQ(Lines(), (std::vector{"A [x]"s, "B [ ]"s}));
    // The tick is in the file as soon as the box is clicked. Only B gains a `checked` line; A,
    // which was not toggled, is still stored without one.
    EXPECT_EQ(m_folder.ReadData("items.vns"),
              "[A]\r\nmac=0A\r\nbroadcast=10.0.0.1\r\n\r\n[B]\r\nmac=0B\r\nchecked=0\r\n\r\n");

    // The list can hold the keyboard focus only in an active window.
    form.activateWindow();
    List()->setFocus();
    QTest::keyClick(List(), Qt::Key_Space);
    EXPECT_EQ(Lines(), (std::vector{"A [x]"s, "B [x]"s}));
    EXPECT_EQ(m_folder.ReadData("items.vns"),
              "[A]\r\nmac=0A\r\nbroadcast=10.0.0.1\r\n\r\n[B]\r\nmac=0B\r\nchecked=1\r\n\r\n");

    // Without a selected line there is nothing for Space to toggle, so both ticks stay.
    List()->clearSelection();
    QTest::keyClick(List(), Qt::Key_Space);
    EXPECT_EQ(Lines(), (std::vector{"A [x]"s, "B [x]"s})) << "space without a selected line";
    EXPECT_TRUE(m_boxes.Shown().empty());
}

TEST_F(MainWindowEventsTest, ItemFieldsRefuseCharactersTheStoreCannotHold) {
    Start();
    QLineEdit* name = NameField(Form());
    name->setFocus();
    // Each character arrives as a key press of its own, so each is accepted or refused by itself:
    // the snowman and the control character drop out and the six letters stay.
    for (const QChar c : QStringLiteral("Košice☃\x01")) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(name, &press);
    }
    EXPECT_EQ(name->text(), QStringLiteral("Košice"));
    name->clear();
    // A single insert is taken or refused as a whole: the line break keeps out the "a" and the "b"
    // as well.
    name->insert(QStringLiteral("a\nb"));
    EXPECT_EQ(name->text(), QString());
}

// Stored values may hold what a field cannot show: a byte Windows-1250 leaves undefined, a tab.
TEST_F(MainWindowEventsTest, ItemFieldsShowStoredBytesTheyCannotHoldAndGiveThemBackAsStored) {
    // Kept apart because both items in the file checked at the end must hold these same bytes,
    // 0x90 included.
    const std::string addresses = "mac=00\x90:11\r\nbroadcast=10.0.0.255\r\n\r\n";
    m_folder.WriteData("items.vns", "[PC\x81\tA]\r\nchecked=0\r\n" + addresses);
    Start();
    ClickLine(0);
    EXPECT_EQ(NameField(Form())->text(), QStringLiteral("PC\uFFFD\tA"));
    EXPECT_EQ(MacField(Form())->text(), QStringLiteral("00\uFFFD:11"));

    // Typing still works in a field that shows such a value; what is left of it keeps its bytes.
    QLineEdit* name = NameField(Form());
    name->setFocus();
    name->end(false);
    // The key press carries only its text and no key code, which is enough for a line edit to
    // insert it.
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QStringLiteral("2"));
    QApplication::sendEvent(name, &press);
    Click(AddButton(Form()));
    EXPECT_TRUE(m_boxes.Shown().empty());
    // The name now ends in "A2", so Add item makes a second item and leaves the first as it was.
    // The bytes 0x81 and 0x90, shown as U+FFFD, reach the new item unchanged, and the new item is
    // stored ticked.
    EXPECT_EQ(m_folder.ReadData("items.vns"),
              "[PC\x81\tA]\r\nchecked=0\r\n" + addresses + "[PC\x81\tA2]\r\nchecked=1\r\n" + addresses);
    EXPECT_EQ(List()->count(), 2);
    EXPECT_EQ(List()->SelectedRow(), -1) << "the refilled list has no line selected";
}

} // namespace
} // namespace norvane::test

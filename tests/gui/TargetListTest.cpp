/*
 * Works the main window's list, entry fields and buttons by mouse and key events and checks three
 * things after each command: the lines on screen, the message boxes shown and the bytes of
 * items.vns. Tests write the store first and then call Start(), because the list is filled from
 * the file as the window is built. Later commands write straight back to that file, so the same
 * test can compare it without closing the window. Expected store texts are compared byte for byte,
 * including values a text field cannot display.
 */
#include "app/CheckListBox.h"
#include "common/Cp1250Literal.h"
#include "common/ui/QtText.h"
#include "support/ui/MainWindowTest.h"
#include "support/ui/MessageBoxScript.h"
#include "support/ui/ProgramFolder.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <memory>
#include <string>
#include <vector>

namespace norvane::test {
namespace {

using namespace std::string_literals;

// The main window's list commands, driven through its real controls.
class TargetListTest : public MainWindowTest {
protected:
    [[nodiscard]] const TForm1& Form() const { return m_window->form; }
    CheckListBox* List() { return ItemList(Form()); }

    void Fill(const QString& name, const QString& mac, const QString& broadcast) {
        NameField(Form())->setText(name);
        MacField(Form())->setText(mac);
        BroadcastField(Form())->setText(broadcast);
    }

    // Gives each row as its name followed by "[x]" or "[ ]", from top to bottom, so one comparison
    // covers order, names and ticks. The names are the stored bytes, not the text shown for them.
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

    // Item rectangles are in the viewport's coordinates and the viewport receives the mouse
    // events, so the click is sent there and not to the list itself.
    void ClickTickBox(int row) {
        QTest::mouseClick(List()->viewport(), Qt::LeftButton, {}, List()->TickBoxRect(row).center());
    }
};

TEST_F(TargetListTest, AddChecksBroadcastThenNameThenMacAndStoresWhatWasTyped) {
    TForm1& form = Start();
    struct Case {
        const char* name;
        const char* mac;
        const char* broadcast;
        std::string_view message;
        // Points to the accessor of the field that should have the focus after the refusal,
        // because the field itself belongs to a window that is looked up later.
        QLineEdit* (*focus)(const TForm1&);
    };
    // Each row mends the fault of the row before. The first one has all three fields wrong and
    // gets only the broadcast message, which proves the order of the checks. In the third a single
    // blank is enough to pass as a name.
    const Case cases[] = {
        {"", "", "", "Zadaná Broadcast IP nie je korektná."_cp, BroadcastField},
        {"", "", "255.255.255.255", "Zadajte prosím názov položky."_cp, NameField},
        {" ", "", "255.255.255.255", "Zadajte prosím MAC adresu."_cp, MacField},
    };
    for (const Case& c : cases) {
        m_boxes.Clear();
        Fill(QString::fromLatin1(c.name), QString::fromLatin1(c.mac), QString::fromLatin1(c.broadcast));
        Click(AddButton(Form()));
        ASSERT_EQ(m_boxes.Shown().size(), 1u) << c.message;
        EXPECT_EQ(m_boxes.Shown()[0].message, c.message);
        EXPECT_EQ(m_boxes.Shown()[0].caption, "Norvane");
        EXPECT_EQ(m_boxes.Shown()[0].flags, mb::IconError);
        EXPECT_EQ(form.focusWidget(), c.focus(form));
        // A refused entry must not even create the store.
        EXPECT_FALSE(std::filesystem::exists(m_folder.Data("items.vns")));
    }

    m_boxes.Clear();
    // The blanks around the name reach the file as typed, "[ Žilina PC ]", while the list shows
    // the name without them.
    Fill(QStringLiteral(" Žilina PC "), QStringLiteral("00-11-22-33-44-55"), QStringLiteral("10.0.0.255"));
    Click(AddButton(Form()));
    EXPECT_TRUE(m_boxes.Shown().empty());
    EXPECT_EQ(m_folder.ReadData("items.vns"),
              "[ Žilina PC ]\r\nchecked=1\r\nmac=00-11-22-33-44-55\r\nbroadcast=10.0.0.255\r\n\r\n"_cp);
    EXPECT_EQ(Lines(), std::vector{std::string("Žilina PC"_cp) + " [x]"}) << "the store trims names as it reads";
    EXPECT_EQ(NameField(Form())->text(), QString());
    EXPECT_EQ(MacField(Form())->text(), QString());
    // After a successful add the form is ready for the next item: name and MAC are empty, the
    // broadcast is back at its default, no line is selected and the focus is on the name.
    EXPECT_EQ(BroadcastField(Form())->text(), QStringLiteral("255.255.255.255"));
    EXPECT_EQ(List()->SelectedRow(), -1);
    EXPECT_EQ(form.focusWidget(), NameField(Form()));
}

TEST_F(TargetListTest, AddingANameInOtherLetterCaseOverwritesThatItemAndTicksIt) {
    // The item is stored unticked and under "PC1". Adding "pc1" has to find it, keep the stored
    // spelling and replace ticks and addresses, leaving one section and not two.
    m_folder.WriteData("items.vns", "[PC1]\r\nchecked=0\r\nmac=AA\r\nbroadcast=1.1.1.1\r\n\r\n");
    Start();
    Fill(QStringLiteral("pc1"), QStringLiteral("00:11:22:33:44:55"), QStringLiteral("10.0.0.255"));
    Click(AddButton(Form()));
    EXPECT_EQ(Lines(), std::vector{"PC1 [x]"s});
    EXPECT_EQ(m_folder.ReadData("items.vns"),
              "[PC1]\r\nchecked=1\r\nmac=00:11:22:33:44:55\r\nbroadcast=10.0.0.255\r\n\r\n");
}

TEST_F(TargetListTest, ListIsSortedWithoutRegardToCaseAndTakesTicksFromTheStore) {
    // The sections are deliberately out of order. Alpha has no checked key and is expected to be
    // ticked, so a missing key counts as ticked and only checked=0 clears the box.
    m_folder.WriteData("items.vns", "[beta]\r\nchecked=0\r\n\r\n[Alpha]\r\n\r\n[gamma]\r\nchecked=1\r\n\r\n");
    Start();
    EXPECT_EQ(Lines(), (std::vector{"Alpha [x]"s, "beta [ ]"s, "gamma [x]"s}));
    EXPECT_EQ(List()->SelectedRow(), -1);
}

TEST_F(TargetListTest, ItemFieldsRefuseCharactersTheStoreCannotHold) {
    Start();
    QLineEdit* name = NameField(Form());
    name->setFocus();
    // Characters are sent one at a time, so that each is accepted or refused by itself: š has a
    // place in Windows-1250 and stays, the snowman and the control character are dropped. The key
    // code is 0 because the event's text carries the character.
    for (const QChar c : QStringLiteral("Košice☃\x01")) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(name, &press);
    }
    EXPECT_EQ(name->text(), QStringLiteral("Košice"));
    name->clear();
    // insert() checks the result as a whole, so one line break makes the field refuse the entire
    // text and it remains empty.
    name->insert(QStringLiteral("a\nb"));
    EXPECT_EQ(name->text(), QString());
}

// Stored values may hold what a field cannot: a byte Windows-1250 leaves undefined, a tab.
TEST_F(TargetListTest, AnItemWithBytesTheFieldCannotShowIsOverwrittenAsStoredAndStaysEditable) {
    // The bytes 0x90 here and 0x81 in the name below have no character in Windows-1250. Once
    // shown, each becomes U+FFFD, which cannot be turned back into the byte it came from.
    const std::string addresses = "mac=00\x90:11\r\nbroadcast=10.0.0.255\r\n\r\n";
    const std::string other = "[Other]\r\nchecked=1\r\nmac=0B\r\nbroadcast=10.0.0.1\r\n\r\n";
    m_folder.WriteData("items.vns", "[PC\x81\tA]\r\nchecked=0\r\n" + addresses + other);
    Start();
    ASSERT_EQ(Lines(), (std::vector{"Other [x]"s, "PC\x81\tA [ ]"s}));

    ClickLine(1);
    EXPECT_EQ(NameField(Form())->text(), QStringLiteral("PC\uFFFD\tA"));
    EXPECT_EQ(MacField(Form())->text(), QStringLiteral("00\uFFFD:11"));
    // Nothing was edited since the selection, so the add has to work with the stored bytes. Taking
    // the fields' text instead would lose 0x81 and 0x90 and miss the item it should overwrite.
    Click(AddButton(Form()));
    EXPECT_TRUE(m_boxes.Shown().empty());
    EXPECT_EQ(m_folder.ReadData("items.vns"), "[PC\x81\tA]\r\nchecked=1\r\n" + addresses + other)
        << "the selected item is overwritten, not stored a second time";
    EXPECT_EQ(Lines(), (std::vector{"Other [x]"s, "PC\x81\tA [x]"s}));

    // Typing still works in a field that shows such a value, and what is typed is still checked.
    ClickLine(1);
    QLineEdit* name = NameField(Form());
    name->setFocus();
    // Puts the cursor after the last character and selects nothing, so the typed characters are
    // appended and replace none.
    name->end(false);
    // The digit is accepted and the snowman refused, although the field already holds a
    // replacement character that could not be typed either.
    for (const QChar c : QStringLiteral("2\u2603")) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(name, &press);
    }
    EXPECT_EQ(name->text(), QStringLiteral("PC\uFFFD\tA2"));
    Click(AddButton(Form()));
    EXPECT_TRUE(m_boxes.Shown().empty());
    // Only the tail of the name was edited. The untouched part goes back to its original bytes,
    // 0x81 included, and the new item stands beside the old one.
    EXPECT_EQ(Lines(), (std::vector{"Other [x]"s, "PC\x81\tA [x]"s, "PC\x81\tA2 [x]"s}))
        << "a changed name is a new item, its kept part as stored";
    // The new section goes to the end of the file, behind the unrelated item, and takes over the
    // untouched MAC with its 0x90 byte.
    EXPECT_EQ(m_folder.ReadData("items.vns"),
              "[PC\x81\tA]\r\nchecked=1\r\n" + addresses + other + "[PC\x81\tA2]\r\nchecked=1\r\n" + addresses);
}

TEST_F(TargetListTest, SelectingShowsTheItemAndEveryTickIsWrittenAtOnce) {
    // Neither item has a checked key, so both start ticked, and B has no broadcast key either.
    // This lets the test see which keys a tick writes.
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
    EXPECT_EQ(BroadcastField(Form())->text(), QString()) << "missing in the store";
    EXPECT_EQ(Lines(), (std::vector{"A [x]"s, "B [ ]"s}));
    // Only the checked key is added, at the end of B's section. A stays without one, and B's
    // absent broadcast is not written as an empty value.
    EXPECT_EQ(m_folder.ReadData("items.vns"),
              "[A]\r\nmac=0A\r\nbroadcast=10.0.0.1\r\n\r\n[B]\r\nmac=0B\r\nchecked=0\r\n\r\n");

    form.activateWindow();
    List()->setFocus();
    // Space toggles the selected line. The key now exists, so its value changes in place from 0 to
    // 1.
    QTest::keyClick(List(), Qt::Key_Space);
    EXPECT_EQ(Lines(), (std::vector{"A [x]"s, "B [x]"s}));
    EXPECT_EQ(m_folder.ReadData("items.vns"),
              "[A]\r\nmac=0A\r\nbroadcast=10.0.0.1\r\n\r\n[B]\r\nmac=0B\r\nchecked=1\r\n\r\n");

    // clearSelection() leaves the current row where it was, so this shows that the space key goes
    // by the selection and not by the current row.
    List()->clearSelection();
    QTest::keyClick(List(), Qt::Key_Space);
    EXPECT_EQ(Lines(), (std::vector{"A [x]"s, "B [x]"s})) << "space without a selected line";
    EXPECT_TRUE(m_boxes.Shown().empty());
}

TEST_F(TargetListTest, DeleteAsksAndDeletesOnlyOnYes) {
    const std::string stored = "[A]\r\nchecked=1\r\nmac=0A\r\nbroadcast=10.0.0.1\r\n\r\n[B]\r\nchecked=1\r\n\r\n";
    m_folder.WriteData("items.vns", stored);
    Start();

    Click(DeleteButton(Form()));
    EXPECT_TRUE(m_boxes.Shown().empty()) << "nothing selected, nothing asked";

    ClickLine(0);
    // The answer has to be set before the click, because the question is asked and answered while
    // the click is being handled.
    m_boxes.Answer(mb::IdNo);
    Click(DeleteButton(Form()));
    ASSERT_EQ(m_boxes.Shown().size(), 1u);
    EXPECT_EQ(m_boxes.Shown()[0].message, "Nazoaj chcete označenú položku zmazať?"_cp);
    EXPECT_EQ(m_boxes.Shown()[0].caption, "Norvane");
    EXPECT_EQ(m_boxes.Shown()[0].flags, mb::IconQuestion | mb::YesNo);
    // After No the file is byte for byte the same and the line is still selected, so the second
    // press below can go straight to the same item.
    EXPECT_EQ(m_folder.ReadData("items.vns"), stored);
    EXPECT_EQ(List()->SelectedRow(), 0);

    m_boxes.Answer(mb::IdYes);
    Click(DeleteButton(Form()));
    EXPECT_EQ(m_folder.ReadData("items.vns"), "[B]\r\nchecked=1\r\n\r\n");
    EXPECT_EQ(Lines(), std::vector{"B [x]"s});
    EXPECT_EQ(List()->SelectedRow(), -1);
    // The deleted item's values remain in the fields, so pressing Add would store it again.
    EXPECT_EQ(NameField(Form())->text(), QStringLiteral("A")) << "the fields keep the deleted item";
    EXPECT_EQ(MacField(Form())->text(), QStringLiteral("0A"));
}

TEST_F(TargetListTest, WakeWithNothingTickedSendsNothingAndSaysNothing) {
    // The MAC and the address are usable, so the missing tick is the only thing that keeps the
    // item out. A wake that finds ticked lines ends with a message box, as WakeSelectedTest shows,
    // and none may appear here.
    m_folder.WriteData("items.vns", "[A]\r\nchecked=0\r\nmac=001122334455\r\nbroadcast=127.0.0.1\r\n\r\n");
    Start();
    Click(WakeButton(Form()));
    EXPECT_TRUE(m_boxes.Shown().empty());
}

TEST_F(TargetListTest, CalculatorChecksAddressThenMaskAndFillsTheBroadcastField) {
    TForm1& form = Start();
    struct Case {
        const char* ip;
        const char* mask;
        std::string_view message;           // empty: calculated
        const char* result;                 // the broadcast field afterwards
        QLineEdit* (*focus)(const TForm1&); // the field at fault
    };
    const Case cases[] = {
        {"192.168.1.10", "255.255.255.0", "", "192.168.1.255", nullptr},
        {"10.20.30.40", "255.0.255.0", "", "10.255.30.255", nullptr},
        {" 192.168.001.010", "255.255.255.000", "", "192.168.1.255", nullptr},
        {"192.168.1", "255.255.255.0", "Zadaná IP adresa nie je korektná."_cp, nullptr, IpField},
        {"192.168.1.1", "255.255.256.0", "Zadaná maska podsiete nie je korektná."_cp, nullptr, SubnetField},
        {"x", "y", "Zadaná IP adresa nie je korektná."_cp, nullptr, IpField},
    };
    for (const Case& c : cases) {
        m_boxes.Clear();
        IpField(Form())->setText(QString::fromLatin1(c.ip));
        SubnetField(Form())->setText(QString::fromLatin1(c.mask));
        // A known value that no case calculates, so a refused calculation can be seen to leave the
        // field alone.
        BroadcastField(Form())->setText(QStringLiteral("1.2.3.4"));
        Click(CalculateButton(Form()));
        if (c.message.empty()) {
            EXPECT_TRUE(m_boxes.Shown().empty()) << c.ip;
            EXPECT_EQ(IpField(Form())->text(), QString());
            // The mask returns to its default after a success, whatever was entered; the second
            // row went in with 255.0.255.0.
            EXPECT_EQ(SubnetField(Form())->text(), QStringLiteral("255.255.255.0"));
            EXPECT_EQ(BroadcastField(Form())->text(), QString::fromLatin1(c.result));
        } else {
            ASSERT_EQ(m_boxes.Shown().size(), 1u) << c.ip;
            EXPECT_EQ(m_boxes.Shown()[0].message, c.message);
            EXPECT_EQ(m_boxes.Shown()[0].caption, "Norvane");
            EXPECT_EQ(m_boxes.Shown()[0].flags, mb::IconError);
            // Only reached by rows with a message, which are the ones that name a field; the
            // others hold a null pointer there.
            EXPECT_EQ(form.focusWidget(), c.focus(form));
            EXPECT_EQ(IpField(Form())->text(), QString::fromLatin1(c.ip));
            EXPECT_EQ(SubnetField(Form())->text(), QString::fromLatin1(c.mask));
            EXPECT_EQ(BroadcastField(Form())->text(), QStringLiteral("1.2.3.4"));
        }
    }
}

TEST_F(TargetListTest, AStoreThatCannotBeWrittenIsReportedAndTheProgramGoesOn) {
    // A file where the "Data" folder belongs: the folder cannot be made, so the store cannot be written.
    WriteFileBytes(m_folder.Folder() / "Data", "not a folder");
    Start();
    // Reading does not complain, since there is simply no store yet. The trouble shows only when
    // the first item has to be written.
    EXPECT_TRUE(m_boxes.Shown().empty()) << "a missing store is an empty one";
    EXPECT_EQ(List()->count(), 0);

    Fill(QStringLiteral("PC1"), QStringLiteral("001122334455"), QStringLiteral("10.0.0.255"));
    Click(AddButton(Form()));
    ASSERT_EQ(m_boxes.Shown().size(), 1u);
    EXPECT_EQ(m_boxes.Shown()[0].caption, "Norvane");
    EXPECT_EQ(m_boxes.Shown()[0].flags, mb::IconError);
    EXPECT_NE(m_boxes.Shown()[0].message.find("items.vns"), std::string::npos) << m_boxes.Shown()[0].message;
    // Unlike after a successful add, the fields are not cleared, so the entry can be tried again
    // without typing it anew.
    EXPECT_EQ(NameField(Form())->text(), QStringLiteral("PC1"));
    EXPECT_EQ(MacField(Form())->text(), QStringLiteral("001122334455"));
    EXPECT_EQ(BroadcastField(Form())->text(), QStringLiteral("10.0.0.255"));

    // The next command runs as usual.
    IpField(Form())->setText(QStringLiteral("10.1.2.3"));
    SubnetField(Form())->setText(QStringLiteral("255.0.0.0"));
    Click(CalculateButton(Form()));
    EXPECT_EQ(BroadcastField(Form())->text(), QStringLiteral("10.255.255.255"));
}

} // namespace
} // namespace norvane::test

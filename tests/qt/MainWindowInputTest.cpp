/*
 * Drives the main window with synthetic key presses and clicks, and checks which button, dialog or
 * list line they reach. The fixture is an alias of MainWindowTest: a test fills the program folder
 * first if it needs items, opens the window with Start() and then reads the recorded boxes from
 * m_boxes. An answer to a question, or a handler for a dialog, has to be in place before the input
 * that opens it.
 */
#include "common/Cp1250Literal.h"
#include "qt/CheckListBox.h"
#include "store/TargetStore.h"
#include "support/MessageBoxScript.h"
#include "support/ProgramFolder.h"
#include "support/qt/MainWindowTest.h"
#include "support/qt/ModalDialog.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <memory>

namespace norvane::test {
namespace {

// Keyboard and mouse on the main window beyond what the commands themselves do.
using MainWindowInputTest = MainWindowTest;

TEST_F(MainWindowInputTest, EnterPressesTheFocusedButtonAsSpaceDoes) {
    TForm1& form = Start();
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space}) {
        m_boxes.Clear();
        AddButton(form)->setFocus(); // without a name it refuses the item
        QTest::keyClick(AddButton(form), key);
        ASSERT_EQ(m_boxes.Shown().size(), 1u) << key;
        EXPECT_EQ(m_boxes.Shown()[0].message, "Zadajte prosím názov položky."_cp);
    }

    m_boxes.Clear();
    NameField(form)->setFocus();
    QTest::keyClick(NameField(form), Qt::Key_Return);
    EXPECT_TRUE(m_boxes.Shown().empty()) << "Enter in a field presses no button";

    bool settingsOpened = false;
    // Closes the dialog from inside the handler, since nothing else in the test would end it, and
    // notes whether it was the settings window and not some other one.
    const WhenModalOpens user([&](QWidget* modal) {
        settingsOpened = modal == &m_window->settings;
        modal->close();
    });
    SettingsButton(form)->setFocus();
    QTest::keyClick(SettingsButton(form), Qt::Key_Return);
    EXPECT_TRUE(settingsOpened);

    // Comes last because it closes the window that the steps above use.
    ExitButton(form)->setFocus();
    QTest::keyClick(ExitButton(form), Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_FALSE(form.isVisible()) << "Enter on Exit closes the window";
}

TEST_F(MainWindowInputTest, AClickOnEmptyListSpaceKeepsTheSelectionAndItsFields) {
    std::filesystem::create_directories(m_folder.Folder() / "Data");
    const TargetStore store(TargetStorePath(m_folder.Folder() / ""));
    // Both items are stored before Start(), so that the window finds them when it fills its list.
    store.AddOrOverwrite("Alpha", "00-11-22-33-44-55", "10.0.0.255");
    store.AddOrOverwrite("Beta", "00-11-22-33-44-66", "10.0.1.255");
    TForm1& form = Start();
    CheckListBox& list = *ItemList(form);
    const QRect first = list.visualItemRect(list.item(0));
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, first.center() + QPoint(first.width() / 4, 0));
    ASSERT_EQ(list.SelectedRow(), 0);
    ASSERT_EQ(NameField(form)->text(), QStringLiteral("Alpha"));

    const QRect last = list.visualItemRect(list.item(list.count() - 1));
    const QPoint below(last.center().x(), last.bottom() + 20);
    // Makes sure that the point 20 pixels under the last line really is empty space; on a line,
    // the clicks below would prove nothing.
    ASSERT_EQ(list.itemAt(below), nullptr);
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, below);
    QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, below);
    EXPECT_EQ(list.SelectedRow(), 0);
    EXPECT_EQ(NameField(form)->text(), QStringLiteral("Alpha"));
    EXPECT_TRUE(list.hasFocus());

    m_boxes.Answer(mb::IdYes);
    Click(DeleteButton(form));
    ASSERT_EQ(m_boxes.Shown().size(), 1u) << "Delete item still has the selected line";
    // Beta is what remains, so the line deleted was Alpha, the one selected before the clicks on
    // empty space.
    ASSERT_EQ(list.count(), 1);
    EXPECT_EQ(list.LineText(0), "Beta");
}

} // namespace
} // namespace norvane::test

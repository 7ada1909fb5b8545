#include "qt/ItemFieldValidator.h"

#include <QLineEdit>
#include <QToolTip>
#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace norvane::test {
namespace {

// A field filled from the store with a name that holds an undefined byte (0x81) and a tab, then
// edited through the line edit's own operations: the validator sees each change, typed or not. The
// rule itself is a forms test (tests/forms/ItemFieldTextTest.cpp).
TEST(ItemFieldValidator, EditsOfAStoredValueKeepItsBytesAndCheckOnlyWhatIsTyped) {
    struct Case {
        const char* edit;
        std::function<void(QLineEdit&)> act;
        QString text;
        std::string bytes;
    };
    const QString shown = QStringLiteral("PC\uFFFD\tA");
    const std::string stored = "PC\x81\tA";
    const Case cases[] = {
        {"left as shown", [](QLineEdit&) {}, shown, stored},
        {"typed at the end",
         [](QLineEdit& f) {
             f.end(false);
             f.insert(QStringLiteral("2"));
         },
         QStringLiteral("PC\uFFFD\tA2"), "PC\x81\tA2"},
        {"typing undone",
         [](QLineEdit& f) {
             f.end(false);
             f.insert(QStringLiteral("2"));
             f.undo();
         },
         shown, stored},
        {"set by the program", [](QLineEdit& f) { f.setText(QStringLiteral("10.0.0.255")); },
         QStringLiteral("10.0.0.255"), "10.0.0.255"},
        {"refused: a character outside the code page",
         [](QLineEdit& f) {
             f.setCursorPosition(2);
             f.insert(QStringLiteral("\u2603"));
         },
         shown, stored},
    };
    for (const Case& c : cases) {
        QLineEdit field;
        field.setValidator(new ItemFieldValidator(&field));
        ShowStoredText(field, stored);
        c.act(field);
        EXPECT_EQ(field.text(), c.text) << c.edit;
        EXPECT_EQ(FieldBytes(field), c.bytes) << c.edit;
    }
}

// A refused paste says why at the field, naming the character the list cannot keep.
TEST(ItemFieldValidator, ARefusedPasteIsToldAtTheField) {
    const struct {
        QString pasted;
        QString told;
    } cases[] = {
        {QStringLiteral("x日y"), QStringLiteral("Znak „日“")},
        {QStringLiteral("pc 😀"), QStringLiteral("Znak „😀“")},
        {QStringLiteral("a\tb"), QStringLiteral("Riadiace znaky")},
    };
    for (const auto& c : cases) {
        QLineEdit field;
        field.setValidator(new ItemFieldValidator(&field));
        field.resize(120, 21);
        field.show();
        QToolTip::hideText();
        field.insert(c.pasted);
        EXPECT_EQ(field.text(), QString()) << c.pasted.toStdString();
        EXPECT_TRUE(QToolTip::isVisible()) << c.pasted.toStdString();
        EXPECT_TRUE(QToolTip::text().startsWith(c.told)) << QToolTip::text().toStdString();
        QToolTip::hideText();
    }
    // What the list can keep is taken without a word.
    QLineEdit field;
    field.setValidator(new ItemFieldValidator(&field));
    field.insert(QStringLiteral("Kancelária č. 2"));
    EXPECT_EQ(field.text(), QStringLiteral("Kancelária č. 2"));
    EXPECT_FALSE(QToolTip::isVisible());
}

} // namespace
} // namespace norvane::test

#include "forms/ItemFieldText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace norvane::test {
namespace {

// A field filled from the store with a name that holds an undefined byte (0x81) and a tab, then
// edited step by step: each text the field would show next is checked, and what is left of the
// stored name keeps its bytes.
TEST(ItemFieldText, EditsOfAStoredValueKeepItsBytesAndOnlyWhatIsTypedIsChecked) {
    struct Case {
        const char* edit;
        std::vector<std::u16string> steps; // the field's texts after the stored one
        bool accepted;                     // the last step; the ones before it are
        std::string bytes;                 // for the field's text at the end
    };
    const std::u16string shown = u"PC\uFFFD\tA";
    const std::string stored = "PC\x81\tA";
    const Case cases[] = {
        {"left as shown", {}, true, stored},
        {"typed at the end", {u"PC\uFFFD\tA2"}, true, "PC\x81\tA2"},
        {"first letter deleted, then typed at the end", {u"C\uFFFD\tA", u"C\uFFFD\tA\u010C"}, true, "C\x81\tA\xC8"},
        {"tab deleted",
         {u"PC\uFFFDA"},
         true,
         "PC\x81"
         "A"},
        {"typed over everything", {u"new"}, true, "new"},
        {"typed, then undone", {u"PC\uFFFD\tA2", shown}, true, stored},
        {"refused: a character outside the code page", {u"PC\u2603\uFFFD\tA"}, false, stored},
        {"refused: a character beyond the BMP", {u"PC\uFFFD\tA\U0001F600"}, false, stored},
        {"refused: a second tab", {u"PC\uFFFD\t\tA"}, false, stored},
        {"refused: a new line", {u"PC\uFFFD\tA\n"}, false, stored},
        {"refused: a stand-in typed", {u"PC\uFFFD\tA\uFFFD"}, false, stored},
    };
    for (const Case& c : cases) {
        ItemFieldText field;
        std::u16string current = field.Load(stored);
        ASSERT_EQ(current, shown);
        for (std::size_t i = 0; i < c.steps.size(); ++i) {
            const bool accepted = field.Accepts(c.steps[i]);
            EXPECT_EQ(accepted, i + 1 < c.steps.size() || c.accepted) << c.edit << ", step " << i;
            EXPECT_EQ(field.RefusalNotice(c.steps[i]).empty(), accepted) << c.edit << ", step " << i;
            if (accepted) {
                field.Follow(c.steps[i]);
                current = c.steps[i];
            }
        }
        EXPECT_EQ(field.Bytes(current), c.bytes) << c.edit;
    }
}

TEST(ItemFieldText, ATextThatTheProgramPutThereStandsForItsOwnBytes) {
    ItemFieldText field(u"255.255.255.255");
    EXPECT_EQ(field.Bytes(u"255.255.255.255"), "255.255.255.255");
    field.Follow(u"Ko\u0161ice");
    EXPECT_EQ(field.Bytes(u"Ko\u0161ice"), "Ko\x9A"
                                           "ice");
    EXPECT_TRUE(field.Accepts(u"Ko\u0161ice \u017D"));
}

// What the field says when it refuses: the first character the store cannot keep, whole.
TEST(ItemFieldText, ARefusalNamesTheCharacterTheStoreCannotKeep) {
    const struct {
        std::u16string typed;
        std::u16string notice;
    } cases[] = {
        {u"x\u65E5y\u2603",
         u"Znak \u201E\u65E5\u201C sa do zoznamu ulo\u017Ei\u0165 ned\u00E1: zoznam dr\u017E\u00ED len "
         u"znaky k\u00F3dovej str\u00E1nky Windows-1250."},
        {u"pc \U0001F600", u"Znak \u201E\U0001F600\u201C"},
        {u"a\tb", u"Riadiace znaky"},
    };
    for (const auto& c : cases) {
        const ItemFieldText field;
        EXPECT_TRUE(field.RefusalNotice(c.typed).starts_with(c.notice)) << c.notice.size();
    }
}

} // namespace
} // namespace norvane::test

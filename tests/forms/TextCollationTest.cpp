#include "platform/TextCollation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace norvane::test {
namespace {

// The list's order in a few locales: letter case never counts, the locale's letters do.
TEST(TextCollation, OrdersAsTheLocaleDoesLetterCaseIgnored) {
    const std::vector<std::u16string> names = {u"beta", u"Alpha", u"Chata", u"hora",        u"\u010Cierny", u"cyril",
                                               u"10",   u"a_",    u"ab",    u"\u017Dilina", u"zebra"};
    const struct {
        const char* locale;
        std::vector<std::u16string> order;
    } cases[] = {
        // Character codes: "_" before the letters once they are folded to small ones.
        {"C",
         {u"10", u"a_", u"ab", u"Alpha", u"beta", u"Chata", u"cyril", u"hora", u"zebra", u"\u010Cierny",
          u"\u017Dilina"}},
        {"C.UTF-8",
         {u"10", u"a_", u"ab", u"Alpha", u"beta", u"Chata", u"cyril", u"hora", u"zebra", u"\u010Cierny",
          u"\u017Dilina"}},
#if !defined(_WIN32)
        // Slovak: "\u010C" after "c", "ch" after "h", "\u017E" after "z". (Windows' own tables are
        // the system's, which Wine does not have.)
        {"sk_SK.UTF-8",
         {u"10", u"a_", u"ab", u"Alpha", u"beta", u"cyril", u"\u010Cierny", u"hora", u"Chata", u"zebra",
          u"\u017Dilina"}},
        {"en_US.UTF-8",
         {u"10", u"a_", u"ab", u"Alpha", u"beta", u"Chata", u"\u010Cierny", u"cyril", u"hora", u"zebra",
          u"\u017Dilina"}},
#endif
    };
    for (const auto& c : cases) {
        const TextCollation collation(c.locale);
        std::vector<std::u16string> sorted = names;
        std::stable_sort(sorted.begin(), sorted.end(),
                         [&](const auto& a, const auto& b) { return collation.Compare(a, b) < 0; });
        EXPECT_EQ(sorted, c.order) << c.locale;
        EXPECT_EQ(collation.Compare(u"\u017Dilina PC", u"\u017eILINA pc"), 0) << c.locale;
        EXPECT_LT(collation.Compare(u"pc", u"pc1"), 0) << c.locale;
    }
}

} // namespace
} // namespace norvane::test

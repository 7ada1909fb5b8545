#include "platform/TextCollation.h"

#include <unicode/uchar.h>
#include <unicode/ucol.h>

#include <algorithm>
#include <cstdlib>
#include <string>

namespace norvane {
namespace {

[[nodiscard]] bool IsCodeOrder(std::string_view name) {
    const std::string_view language = name.substr(0, name.find_first_of(".@"));
    return language.empty() || language == "C" || language == "POSIX";
}

// "sk_SK.UTF-8@euro" names the collation "sk_SK".
[[nodiscard]] std::string CollationName(std::string_view name) {
    return std::string(name.substr(0, name.find_first_of(".@")));
}

[[nodiscard]] std::string UserCollationLocale() {
    for (const char* variable : {"LC_ALL", "LC_COLLATE", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value != nullptr && *value != '\0') {
            return value;
        }
    }
    return "C";
}

// Character codes after Unicode's simple case folding.
[[nodiscard]] int CompareFolded(std::u16string_view a, std::u16string_view b) {
    const auto [endA, endB] = std::mismatch(a.begin(), a.end(), b.begin(), b.end(), [](char16_t x, char16_t y) {
        return u_foldCase(x, U_FOLD_CASE_DEFAULT) == u_foldCase(y, U_FOLD_CASE_DEFAULT);
    });
    if (endA == a.end() || endB == b.end()) {
        return (endA == a.end() ? 0 : 1) - (endB == b.end() ? 0 : 1);
    }
    return static_cast<int>(u_foldCase(*endA, U_FOLD_CASE_DEFAULT)) -
           static_cast<int>(u_foldCase(*endB, U_FOLD_CASE_DEFAULT));
}

} // namespace

struct TextCollation::Collator {
    UCollator* collator = nullptr;
    ~Collator() { ucol_close(collator); }
};

TextCollation::TextCollation(std::string_view localeName) {
    if (IsCodeOrder(localeName)) {
        return;
    }
    UErrorCode status = U_ZERO_ERROR;
    UCollator* collator = ucol_open(CollationName(localeName).c_str(), &status);
    if (U_FAILURE(status)) {
        return;
    }
    m_collator = std::make_unique<Collator>();
    m_collator->collator = collator;
    // Accents count, letter case does not; text is normalized before it is compared.
    ucol_setAttribute(collator, UCOL_NORMALIZATION_MODE, UCOL_ON, &status);
    ucol_setAttribute(collator, UCOL_STRENGTH, UCOL_SECONDARY, &status);
}

TextCollation::~TextCollation() = default;

int TextCollation::Compare(std::u16string_view a, std::u16string_view b) const {
    if (m_collator == nullptr) {
        return CompareFolded(a, b);
    }
    return ucol_strcoll(m_collator->collator, a.data(), static_cast<int32_t>(a.size()), b.data(),
                        static_cast<int32_t>(b.size()));
}

int CompareTextNoCase(std::u16string_view a, std::u16string_view b) {
    static const TextCollation user(UserCollationLocale());
    return user.Compare(a, b);
}

} // namespace norvane

#pragma once

#include <memory>
#include <string_view>

namespace norvane {

// Compares texts as a locale orders them, letter case ignored.
class TextCollation final {
public:
    // `localeName` as the environment gives it ("sk_SK.UTF-8"); "C", "POSIX" and their variants
    // order by character codes.
    explicit TextCollation(std::string_view localeName);
    ~TextCollation();
    TextCollation(const TextCollation&) = delete;
    TextCollation& operator=(const TextCollation&) = delete;

    // Less than, equal to or greater than 0.
    [[nodiscard]] int Compare(std::u16string_view a, std::u16string_view b) const;

private:
    struct Collator;
    std::unique_ptr<Collator> m_collator; // none: by character codes
};

// Compares as the user's locale collates (LC_ALL, else LC_COLLATE, else LANG), letter case
// ignored; the locale is read at the first call.
[[nodiscard]] int CompareTextNoCase(std::u16string_view a, std::u16string_view b);

} // namespace norvane

#include "platform/TextCollation.h"

#include <windows.h>

#include <string>

namespace norvane {

namespace {

// The user's locale as Windows names it ("sk-SK"), in the form the constructor takes.
[[nodiscard]] std::string UserLocaleName() {
    wchar_t name[LOCALE_NAME_MAX_LENGTH] = {};
    const int length = GetUserDefaultLocaleName(name, LOCALE_NAME_MAX_LENGTH);
    std::string narrow;
    for (int i = 0; i + 1 < length; ++i) {
        narrow += static_cast<char>(name[i] < 0x80 ? name[i] : '?');
    }
    return narrow.empty() ? std::string("C") : narrow;
}

// Character codes after folding to small letters, as on every system.
[[nodiscard]] std::wstring Folded(const wchar_t* text, int length) {
    std::wstring folded(static_cast<std::size_t>(length), L'\0');
    if (length > 0) {
        LCMapStringEx(LOCALE_NAME_INVARIANT, LCMAP_LOWERCASE, text, length, folded.data(), length, nullptr, nullptr, 0);
    }
    return folded;
}

} // namespace

// The locale's name as Windows writes it ("sk-SK").
struct TextCollation::Collator {
    std::wstring locale;
};

TextCollation::TextCollation(std::string_view localeName) {
    const std::string_view language = localeName.substr(0, localeName.find_first_of(".@"));
    if (language.empty() || language == "C" || language == "POSIX") {
        return;
    }
    m_collator = std::make_unique<Collator>();
    for (const char c : language) {
        m_collator->locale += c == '_' ? L'-' : static_cast<wchar_t>(static_cast<unsigned char>(c));
    }
}

TextCollation::~TextCollation() = default;

int TextCollation::Compare(std::u16string_view a, std::u16string_view b) const {
    const auto* textA = reinterpret_cast<const wchar_t*>(a.data());
    const auto* textB = reinterpret_cast<const wchar_t*>(b.data());
    const int lengthA = static_cast<int>(a.size());
    const int lengthB = static_cast<int>(b.size());
    if (m_collator == nullptr) {
        return Folded(textA, lengthA).compare(Folded(textB, lengthB));
    }
    // The system's own order for the locale, accents counting and letter case not.
    const int result = CompareStringEx(m_collator->locale.c_str(), LINGUISTIC_IGNORECASE, textA, lengthA, textB,
                                       lengthB, nullptr, nullptr, 0);
    return result == 0 ? 0 : result - CSTR_EQUAL;
}

int CompareTextNoCase(std::u16string_view a, std::u16string_view b) {
    // The user's locale, as the system's lists order their names.
    static const TextCollation user(UserLocaleName());
    return user.Compare(a, b);
}

} // namespace norvane

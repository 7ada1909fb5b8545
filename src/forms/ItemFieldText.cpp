#include "forms/ItemFieldText.h"

#include "common/CodePage.h"

#include <algorithm>

namespace norvane {
namespace {

// How a text differs from the one before it: what stayed at its start and at its end.
struct Change {
    std::size_t keptStart = 0;
    std::size_t keptEnd = 0;
};

[[nodiscard]] Change ChangeBetween(std::u16string_view before, std::u16string_view after) {
    const std::size_t limit = std::min(before.size(), after.size());
    Change change;
    while (change.keptStart < limit && after[change.keptStart] == before[change.keptStart]) {
        ++change.keptStart;
    }
    while (change.keptEnd < limit - change.keptStart &&
           after[after.size() - 1 - change.keptEnd] == before[before.size() - 1 - change.keptEnd]) {
        ++change.keptEnd;
    }
    return change;
}

[[nodiscard]] std::u16string_view Typed(std::u16string_view after, const Change& change) {
    return after.substr(change.keptStart, after.size() - change.keptStart - change.keptEnd);
}

// One byte per character of the field, so that the text and its bytes stay the same length;
// what the code page cannot hold (which Accepts() keeps out) becomes '?'.
[[nodiscard]] std::string BytesOfText(std::u16string_view text) {
    std::string bytes;
    bytes.reserve(text.size());
    for (const char16_t c : text) {
        unsigned char byte = 0;
        bytes += cp1250::FromUnicode(c, byte) ? static_cast<char>(byte) : '?';
    }
    return bytes;
}

[[nodiscard]] bool IsStorable(char16_t c) {
    unsigned char byte = 0;
    return c >= 0x20 && cp1250::FromUnicode(c, byte);
}

// A lone half of a surrogate pair has no byte either, so a character beyond the BMP is refused.
[[nodiscard]] bool IsStorableTyping(std::u16string_view typed) {
    return std::all_of(typed.begin(), typed.end(), IsStorable);
}

} // namespace

ItemFieldText::ItemFieldText(std::u16string_view text) : m_text(text), m_bytes(BytesOfText(text)) {}

std::u16string ItemFieldText::Load(std::string_view bytes) {
    m_bytes.assign(bytes);
    m_text = cp1250::ToUtf16(bytes);
    return m_text;
}

bool ItemFieldText::Accepts(std::u16string_view text) const {
    return IsStorableTyping(Typed(text, ChangeBetween(m_text, text)));
}

std::u16string ItemFieldText::RefusalNotice(std::u16string_view text) const {
    const std::u16string_view typed = Typed(text, ChangeBetween(m_text, text));
    const auto refused = std::find_if_not(typed.begin(), typed.end(), IsStorable);
    if (refused == typed.end()) {
        return {};
    }
    if (*refused < 0x20) {
        return u"Riadiace znaky (napr. tabulátor) sa do zoznamu uložiť nedajú.";
    }
    // A character beyond the BMP is named whole, both its halves.
    const bool pair = *refused >= 0xD800 && *refused <= 0xDBFF && refused + 1 != typed.end();
    return u"Znak \u201E" + std::u16string(refused, refused + (pair ? 2 : 1)) +
           u"\u201C sa do zoznamu uložiť nedá: zoznam drží len znaky kódovej stránky Windows-1250.";
}

std::string ItemFieldText::Bytes(std::u16string_view text) const {
    // The shown text has one character per stored byte, so what was kept keeps its bytes.
    const Change change = ChangeBetween(m_text, text);
    std::string bytes = m_bytes.substr(0, change.keptStart);
    bytes += BytesOfText(Typed(text, change));
    bytes += m_bytes.substr(m_bytes.size() - change.keptEnd);
    return bytes;
}

void ItemFieldText::Follow(std::u16string_view text) {
    m_bytes = Bytes(text);
    m_text = text;
}

} // namespace norvane

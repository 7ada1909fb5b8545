#pragma once

#include <string>
#include <string_view>

namespace norvane {

// What an item field holds: the text it shows (UTF-16, as toolkits keep it) and the Windows-1250
// bytes that text stands for in the target store. The user may type only what the 8-bit store can
// hold on one line: characters of Windows-1250 and no control characters, so that a name reaches
// the file unchanged. A value shown from the store may hold what the field cannot show (a byte the
// code page leaves undefined appears as U+FFFD) or a control character; only what the user changes
// is checked, and what is left of the stored value goes back to the store byte for byte.
class ItemFieldText final {
public:
    // A field showing `text`, typed or put there by the program.
    explicit ItemFieldText(std::u16string_view text = {});

    // Takes the stored bytes the field is about to show; returns the text that shows them.
    [[nodiscard]] std::u16string Load(std::string_view bytes);

    // Whether the field may show `text` in place of its last text: what changed is storable typing.
    [[nodiscard]] bool Accepts(std::u16string_view text) const;

    // What the field says, at itself, when it does not take `text`: names the first character the
    // store cannot keep. Empty when it takes the text.
    [[nodiscard]] std::u16string RefusalNotice(std::u16string_view text) const;

    // The bytes to store for `text`: what is left of the last text keeps its bytes.
    [[nodiscard]] std::string Bytes(std::u16string_view text) const;

    // The field now shows `text`.
    void Follow(std::u16string_view text);

private:
    std::u16string m_text; // the field's text as last seen
    std::string m_bytes;   // what it stands for in the store, one byte per character
};

} // namespace norvane

#pragma once

#include <string>
#include <string_view>

namespace norvane {

// A one-line edit of a window. Texts are Windows-1250 bytes.
class FieldView {
public:
    virtual ~FieldView() = default;

    // The bytes the field's text stands for: what is left of the bytes it was given keeps them,
    // even where the field cannot show them.
    [[nodiscard]] virtual std::string Bytes() const = 0;
    // Shows `bytes`, which Bytes() gives back unchanged until the user edits them.
    virtual void Show(std::string_view bytes) = 0;
    // Gives the field the keyboard focus.
    virtual void Focus() = 0;

protected:
    FieldView() = default;
    FieldView(const FieldView&) = default;
    FieldView& operator=(const FieldView&) = default;
};

} // namespace norvane

#pragma once

#include <windows.h>

#include <utility>

namespace norvane {

// A font the program made, deleted with this object.
class Font final {
public:
    explicit Font(HFONT font = nullptr) : m_font(font) {}
    ~Font() {
        if (m_font != nullptr) {
            DeleteObject(m_font);
        }
    }
    Font(Font&& other) noexcept : m_font(std::exchange(other.m_font, nullptr)) {}
    Font& operator=(Font&& other) noexcept {
        if (this != &other) {
            Font old(std::exchange(m_font, std::exchange(other.m_font, nullptr)));
        }
        return *this;
    }
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    [[nodiscard]] HFONT Get() const { return m_font; }

private:
    HFONT m_font;
};

// A font of the design: "MS Sans Serif" unless another face is named; its size in points, or in
// pixels at 96 DPI; both scale to `dpi`.
struct FontLook {
    const wchar_t* face = nullptr;
    int points = 8;
    int pixels = 0; // used when points is 0
    bool bold = false;
    bool underline = false;
    BYTE charset = DEFAULT_CHARSET;
};

[[nodiscard]] Font MakeFont(const FontLook& look, UINT dpi);

// The width and height `text` takes in `font`, on one line.
[[nodiscard]] SIZE TextExtent(HFONT font, const wchar_t* text, int length);

} // namespace norvane

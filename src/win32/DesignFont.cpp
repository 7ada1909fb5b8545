#include "win32/DesignFont.h"

#include "win32/Dpi.h"

#include <cwchar>

namespace norvane {
namespace {

constexpr const wchar_t* kDesignFace = L"MS Sans Serif";
// The design face's outline twin: "MS Sans Serif" is a bitmap font made for a few sizes at 96 and
// 120 DPI, which Windows does not scale to the others.
constexpr const wchar_t* kOutlineTwin = L"Microsoft Sans Serif";

HFONT Create(const FontLook& look, const wchar_t* face, UINT dpi) {
    LOGFONTW font{};
    font.lfHeight = look.points > 0 ? -MulDiv(look.points, static_cast<int>(dpi), 72) : -Scaled(look.pixels, dpi);
    font.lfWeight = look.bold ? FW_BOLD : FW_NORMAL;
    font.lfUnderline = look.underline ? TRUE : FALSE;
    font.lfCharSet = look.charset;
    font.lfQuality = DEFAULT_QUALITY;
    wcsncpy(font.lfFaceName, face, LF_FACESIZE - 1);
    return CreateFontIndirectW(&font);
}

// True when the system drew `font` from a bitmap face of another size than asked.
bool IsBitmapOfAnotherSize(HFONT font, int wantedHeight) {
    const HDC screen = GetDC(nullptr);
    const HGDIOBJ old = SelectObject(screen, font);
    TEXTMETRICW metrics{};
    const bool measured = GetTextMetricsW(screen, &metrics) != FALSE;
    SelectObject(screen, old);
    ReleaseDC(nullptr, screen);
    // TMPF_VECTOR set means an outline font, despite its name.
    const bool bitmap = measured && (metrics.tmPitchAndFamily & TMPF_VECTOR) == 0;
    return bitmap && metrics.tmHeight - metrics.tmInternalLeading != wantedHeight;
}

} // namespace

Font MakeFont(const FontLook& look, UINT dpi) {
    if (look.face != nullptr) {
        return Font(Create(look, look.face, dpi));
    }
    Font font(Create(look, kDesignFace, dpi));
    const int wanted = look.points > 0 ? MulDiv(look.points, static_cast<int>(dpi), 72) : Scaled(look.pixels, dpi);
    if (font.Get() == nullptr || IsBitmapOfAnotherSize(font.Get(), wanted)) {
        return Font(Create(look, kOutlineTwin, dpi));
    }
    return font;
}

SIZE TextExtent(HFONT font, const wchar_t* text, int length) {
    const HDC screen = GetDC(nullptr);
    const HGDIOBJ old = SelectObject(screen, font);
    SIZE size{0, 0};
    GetTextExtentPoint32W(screen, text, length, &size);
    SelectObject(screen, old);
    ReleaseDC(nullptr, screen);
    return size;
}

} // namespace norvane

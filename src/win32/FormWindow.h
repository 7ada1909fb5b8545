#pragma once

#include "win32/DesignFont.h"
#include "win32/Layout.h"
#include "win32/NativeWindow.h"

#include <windows.h>

#include <shellapi.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

namespace norvane {

// An icon of the program (`instance`) or of the system (null) at `size` pixels, to be destroyed by
// the caller; null when there is none.
[[nodiscard]] HICON LoadPicture(HINSTANCE instance, const wchar_t* name, int size);

// A top-level window built from a design at 96 DPI: its controls keep their design places, sizes,
// anchors and fonts at the window's own DPI, and follow it when it changes.
class FormWindow : public NativeWindow {
public:
    ~FormWindow() override;
    FormWindow(const FormWindow&) = delete;
    FormWindow& operator=(const FormWindow&) = delete;

    // The control with this ID, also inside a group box; null when there is none.
    [[nodiscard]] HWND Control(int id) const;
    [[nodiscard]] UINT Dpi() const { return m_dpi; }

protected:
    FormWindow() = default;

    // What the design gives as the window's size.
    enum class DesignSize { Outer, Client };

    // Creates the window hidden at its design size for its own DPI; `owner` owns a dialog.
    void CreateForm(const wchar_t* className, HICON icon, const wchar_t* title, DWORD style, DWORD exStyle, SIZE design,
                    DesignSize kind, HWND owner);

    // A control at its design place in `parent` (the window, or a group box of it), in the form's
    // font unless another is given. A label made with fitText grows to its text, a right-aligned one
    // to the left.
    HWND AddControl(HWND parent, const wchar_t* className, const wchar_t* text, DWORD style, DWORD exStyle, int id,
                    DesignRect design, Anchor anchors, const std::optional<FontLook>& font = std::nullopt,
                    bool fitText = false);
    // A group box whose controls are its children: their notifications reach this window, and Tab
    // goes through them.
    HWND AddGroup(const wchar_t* text, int id, DesignRect design, Anchor anchors);
    // A push button with a picture: one of the system's icons (IDI_...), or an icon resource of the
    // program's own (a small ID); optionally with the hand cursor.
    HWND AddButton(HWND parent, const wchar_t* text, int id, DesignRect design, Anchor anchors, const wchar_t* icon,
                   bool handCursor);
    // A push button with one of the shell's stock pictures (SIID_...), which say what a command does.
    HWND AddButton(HWND parent, const wchar_t* text, int id, DesignRect design, Anchor anchors, SHSTOCKICONID picture,
                   bool handCursor);

    // The hand cursor over this control.
    void UseHandCursor(HWND control) { m_handCursor.insert(control); }
    // Changes a control's font to a new look (the about dialog's link hover).
    void SetControlFont(HWND control, const FontLook& look);

    // Size, DPI and cursor messages; the rest to the system.
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

    // The client area the design gives at the current DPI.
    [[nodiscard]] SIZE DesignClient() const;
    [[nodiscard]] SIZE DesignOuter() const;
    void Relayout();
    // The labels made with fitText fit their texts again, after the texts changed.
    void RefitTexts();

private:
    struct ControlFont {
        HWND control;
        FontLook look;
        Font font;
    };
    struct Group {
        HWND group;
        DesignRect design;
    };
    // A label or check box that grows to its text, from its design place.
    struct FitToText {
        HWND control;
        DesignRect design;
    };

    void ApplyFonts();
    [[nodiscard]] DesignRect Fitted(const FitToText& fit) const;

    DWORD m_style = 0;
    DWORD m_exStyle = 0;
    SIZE m_design{0, 0};
    DesignSize m_kind = DesignSize::Outer;
    UINT m_dpi = 96;
    Font m_font;
    Layout m_layout;
    std::vector<ControlFont> m_fonts;
    std::vector<Group> m_groups;
    std::vector<FitToText> m_fits;
    std::vector<HWND> m_controls;
    std::set<HWND> m_handCursor;
    std::vector<HICON> m_icons;
};

} // namespace norvane

#pragma once

#include "forms/Anchor.h"

#include <array>
#include <cstddef>
#include <stdexcept>
#include <string_view>

namespace norvane {

// What a control of a window's design is; each front end makes its own widget for each kind.
enum class ControlKind { Group, Label, Edit, Bevel, Button, CheckList, CheckBox, Image, Link, ReadOnlyLine, Memo };

enum class TextAlign { Left, Right, Centre };

// A font of its own, in pixels; 0: the window's.
struct FontDesign {
    int pixels = 0;
    bool bold = false;
};

// One control of a window's design, at 96 DPI in its parent's client area.
struct ControlDesign {
    std::string_view name;
    ControlKind kind;
    std::string_view parent; // empty: the window itself
    AnchoredRect rect;
    std::string_view caption; // Windows-1250; an edit's first text
    Anchor anchors;
    bool handCursor = false;
    TextAlign align = TextAlign::Left;
    FontDesign font{};
};

// Whether Tab stops at a control of this kind.
[[nodiscard]] constexpr bool TakesTab(ControlKind kind) {
    return kind == ControlKind::Edit || kind == ControlKind::Button || kind == ControlKind::CheckList ||
           kind == ControlKind::CheckBox || kind == ControlKind::Memo;
}

// The control of this name in a design; a name the design lacks does not compile where it is
// asked for at compile time.
template <std::size_t N>
[[nodiscard]] constexpr const ControlDesign& DesignOf(const std::array<ControlDesign, N>& design,
                                                      std::string_view name) {
    for (const ControlDesign& control : design) {
        if (control.name == name) {
            return control;
        }
    }
    throw std::out_of_range("no such control in the design");
}

// Names are unique, and a control's parent is a group that comes before it: each front end makes
// the controls in the table's order.
template <std::size_t N> [[nodiscard]] constexpr bool WellFormed(const std::array<ControlDesign, N>& design) {
    for (std::size_t i = 0; i < N; ++i) {
        bool parentFound = design[i].parent.empty();
        for (std::size_t j = 0; j < i; ++j) {
            if (design[j].name == design[i].name) {
                return false;
            }
            parentFound = parentFound || (design[j].name == design[i].parent && design[j].kind == ControlKind::Group);
        }
        if (!parentFound) {
            return false;
        }
    }
    return true;
}

} // namespace norvane

#pragma once

#include "common/CodePage.h"
#include "common/Utf8.h"

#include <cstddef>
#include <string_view>

// Source files are UTF-8, the program's texts are Windows-1250: "Zmazať"_cp turns a literal
// into its Windows-1250 bytes at compile time, and refuses to compile a character the code
// page cannot hold.
namespace norvane {

template <std::size_t N> struct Cp1250Literal {
    char data[N]{};
    std::size_t size = 0;

    consteval Cp1250Literal(const char (&source)[N]) {
        const std::string_view text(source, N - 1);
        std::size_t pos = 0;
        while (pos < text.size()) {
            char32_t cp = 0;
            unsigned char byte = 0;
            if (!utf8::Decode(text, pos, cp) || !cp1250::FromUnicode(cp, byte)) {
                throw "character outside Windows-1250";
            }
            data[size++] = static_cast<char>(byte);
        }
    }
};

template <Cp1250Literal L> consteval std::string_view operator""_cp() {
    return {L.data, L.size};
}

} // namespace norvane

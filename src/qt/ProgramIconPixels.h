#pragma once

#include <array>
#include <cstdint>

namespace norvane {

// One drawing of the program icon: size x size premultiplied 0xAARRGGBB pixels, line by line.
struct ProgramIconDrawing {
    int size;
    const std::uint32_t* pixels;
};

// The drawings of data/icons, one per size the desktop asks for, made into pixels at build time.
extern const std::array<ProgramIconDrawing, 8> kProgramIconDrawings;

} // namespace norvane

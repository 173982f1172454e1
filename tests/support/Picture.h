#pragma once

#include <cstddef>
#include <vector>

namespace TestSupport {

// One pixel's red, green and blue, 0 to 255 each.
struct Rgb {
    int R = 0, G = 0, B = 0;

    int Brightness() const { return R + G + B; }
    bool operator==(const Rgb&) const = default;
};

// A picture read back from a window or a framebuffer, row by row: an X
// window's from the top, OpenGL's from the bottom. Empty when it could not be
// read.
struct Picture {
    int Width = 0;
    int Height = 0;
    std::vector<Rgb> Pixels;

    bool Empty() const { return Pixels.empty(); }
    Rgb At(int x, int y) const { return Pixels[static_cast<std::size_t>(y) * Width + x]; }
};

} // namespace TestSupport

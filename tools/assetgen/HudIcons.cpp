// The HUD's two small pictures: the crosshair (a thin white cross with a dark
// rim, on transparency) and the monster icon, pixel art drawn at twice its
// design size for nearest filtering.
#include <array>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

#include "Generator.h"
#include "RgbaCanvas.h"

namespace {

using Color = RgbaCanvas::Color;

// Shown at 20 x 20 pixels, one texel to a pixel.
void WriteCrosshair(const std::filesystem::path& folder)
{
    constexpr int Size = 20;
    RgbaCanvas canvas(Size, Size);
    auto arm = [&](int x, int y, int width, int height) {
        canvas.FillRect(x - 1, y - 1, width + 2, height + 2, Color{0, 0, 0, 150});
        canvas.FillRect(x, y, width, height, Color{255, 255, 255, 255});
    };
    // Two-pixel-wide arms around the middle, with a gap where the aim is.
    arm(9, 1, 2, 6);
    arm(9, 13, 2, 6);
    arm(1, 9, 6, 2);
    arm(13, 9, 6, 2);
    canvas.Write(folder / "crosshair.png");
}

// A horned demon's head, 15 x 15 design pixels. Palette: '.' transparent,
// 'k' outline, 'r' skin, 'l' lit skin, 'd' shaded skin, 'h' horn, 'y' eye,
// 'm' mouth, 't' tooth.
constexpr std::array<std::string_view, 15> MonsterHead = {
    "h.............h",
    "hh...........hh",
    ".hh.kkkkkkk.hh.",
    "..hhrlllllrhh..",
    ".krrlllllllrrk.",
    ".krkkrrrrrkkdk.",
    ".krrkkrrrkkrdk.",
    ".kryyykrkyyydk.",
    ".krkyyrrryykdk.",
    ".krrrrrdrrrrdk.",
    ".krmmmmmmmmmdk.",
    ".krmtmmmmmtmdk.",
    "..krmtmmmtmdk..",
    "...krrrrrddk...",
    "....kkkkkkk....",
};

Color PaletteColor(char key)
{
    switch (key) {
    case 'k': return {34, 14, 12, 255};
    case 'r': return {178, 42, 30, 255};
    case 'l': return {226, 92, 54, 255};
    case 'd': return {118, 24, 20, 255};
    case 'h': return {236, 224, 190, 255};
    case 'y': return {255, 226, 60, 255};
    case 'm': return {40, 8, 8, 255};
    case 't': return {250, 250, 240, 255};
    case '.': return {0, 0, 0, 0};
    }
    throw std::logic_error(std::string("monster icon: no colour for '") + key + "'");
}

void WriteMonsterIcon(const std::filesystem::path& folder)
{
    constexpr int Zoom = 2;
    const int size = static_cast<int>(MonsterHead.size());
    RgbaCanvas canvas(size * Zoom, size * Zoom);
    for (int y = 0; y < size; ++y) {
        if (static_cast<int>(MonsterHead[y].size()) != size)
            throw std::logic_error("monster icon: every row needs " + std::to_string(size) + " pixels");
        for (int x = 0; x < size; ++x)
            canvas.FillRect(x * Zoom, y * Zoom, Zoom, Zoom, PaletteColor(MonsterHead[y][x]));
    }
    canvas.Write(folder / "monster-icon.png");
}

AssetGenerator s_HudIcons("HUD icons", [](const std::filesystem::path& assets) {
    WriteCrosshair(assets / "textures");
    WriteMonsterIcon(assets / "textures");
});

} // namespace

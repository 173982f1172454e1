// Textures of the start scene's arena: stone floor tiles, bricks, wood.
#include <cmath>
#include <filesystem>

#include "Generator.h"
#include "RgbImage.h"

namespace {

// A multiple of each pattern's repeat (128 for the tiles, 64 for two brick rows, 64 for a board),
// so no tile, brick or board is cut short at the texture's edge.
constexpr int Size = 256;

void WriteFloor(const std::filesystem::path& assets)
{
    RgbImage image(Size, Size);
    PixelNoise noise(7);
    // Four tiles per texture with dark grout lines.
    for (int y = 0; y < Size; ++y) {
        for (int x = 0; x < Size; ++x) {
            const bool grout = (x % 128) < 4 || (y % 128) < 4;
            // Tiles on a diagonal share a shade: (0, 0) and (1, 1) have even sums and get 0.55,
            // (1, 0) and (0, 1) get 0.47.
            const float tile = ((x / 128) + (y / 128)) % 2 == 0 ? 0.55f : 0.47f;
            // Drawn for grout pixels too, so changing the grout's width leaves the noise of all
            // other pixels as it was.
            const float n = 0.08f * (noise.Next() - 0.5f);
            const float v = grout ? 0.2f : tile + n;
            image.Set(x, y, v, v * 0.97f, v * 0.92f);
        }
    }
    image.Write(assets / "textures" / "arena_floor.png");
}

void WriteBricks(const std::filesystem::path& assets)
{
    RgbImage image(Size, Size);
    PixelNoise noise(11);
    const int brickWidth = 64;
    const int brickHeight = 32;
    for (int y = 0; y < Size; ++y) {
        const int row = y / brickHeight;
        // Odd rows shift by half a brick: their upright joints start at x = 32, 96 and so on,
        // those of even rows at 0, 64 and so on.
        const int offset = (row % 2) * (brickWidth / 2);
        for (int x = 0; x < Size; ++x) {
            const bool mortar = (y % brickHeight) < 3 || ((x + offset) % brickWidth) < 3;
            const float n = 0.1f * (noise.Next() - 0.5f);
            if (mortar)
                image.Set(x, y, 0.6f + n, 0.58f + n, 0.52f + n);
            else
                image.Set(x, y, 0.55f + n, 0.24f + n, 0.16f + n);
        }
    }
    image.Write(assets / "textures" / "arena_bricks.png");
}

void WriteWood(const std::filesystem::path& assets)
{
    RgbImage image(Size, Size);
    PixelNoise noise(13);
    for (int y = 0; y < Size; ++y) {
        for (int x = 0; x < Size; ++x) {
            const bool seam = (x % 64) < 2;
            // The phase uses x within the board, so each board repeats the same slanted waves,
            // about 18 rows apart.
            const float grain = 0.05f * std::sin(static_cast<float>(y) * 0.35f + static_cast<float>(x % 64) * 0.2f);
            const float n = 0.05f * (noise.Next() - 0.5f);
            const float v = seam ? 0.15f : 0.45f + grain + n;
            image.Set(x, y, v, v * 0.7f, v * 0.4f);
        }
    }
    image.Write(assets / "textures" / "arena_wood.png");
}

AssetGenerator s_Floor("arena floor texture", WriteFloor);
AssetGenerator s_Bricks("arena brick texture", WriteBricks);
AssetGenerator s_Wood("arena wood texture", WriteWood);

} // namespace

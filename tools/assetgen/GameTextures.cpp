// Textures of the game's creatures and objects: the monster's skin atlas, the
// pick-ups' colours and the stone's rock.
#include <cmath>
#include <filesystem>
#include <vector>

#include "Generator.h"
#include "RgbImage.h"

namespace {

// Smooth noise in 0..1 that tiles: random values on a cells x cells lattice,
// blended with a smoothstep between lattice points.
class TilingNoise {
public:
    TilingNoise(int cells, uint32_t seed) : m_Cells(cells), m_Values(static_cast<size_t>(cells) * cells)
    {
        PixelNoise noise(seed);
        for (float& v : m_Values)
            v = noise.Next();
    }

    // u, v in 0..1 cover the lattice once.
    float At(float u, float v) const
    {
        const float x = u * static_cast<float>(m_Cells), y = v * static_cast<float>(m_Cells);
        const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
        auto smooth = [](float t) { return t * t * (3.0f - 2.0f * t); };
        const float fx = smooth(x - static_cast<float>(x0)), fy = smooth(y - static_cast<float>(y0));
        const float top = Lerp(Value(x0, y0), Value(x0 + 1, y0), fx);
        const float bottom = Lerp(Value(x0, y0 + 1), Value(x0 + 1, y0 + 1), fx);
        return Lerp(top, bottom, fy);
    }

private:
    static float Lerp(float a, float b, float t) { return a + (b - a) * t; }
    float Value(int x, int y) const
    {
        const int wx = ((x % m_Cells) + m_Cells) % m_Cells, wy = ((y % m_Cells) + m_Cells) % m_Cells;
        return m_Values[static_cast<size_t>(wy) * m_Cells + wx];
    }

    int m_Cells;
    std::vector<float> m_Values;
};

// Texture coordinates of a pixel's centre: images are flipped when loaded, so
// the file's first row is the top of the texture (v = 1).
float U(const RgbImage& image, int x)
{
    return (static_cast<float>(x) + 0.5f) / static_cast<float>(image.Width());
}
float V(const RgbImage& image, int y)
{
    return 1.0f - (static_cast<float>(y) + 0.5f) / static_cast<float>(image.Height());
}

// The monster's atlas: mottled grey-green skin on the left half; on the right,
// in quarters of the upper half, bone (horns, claws), glowing yellow eyes,
// a dark red mouth and darker skin (hands, feet). MonsterMesh.cpp points into
// these regions.
void WriteMonsterSkin(const std::filesystem::path& assets)
{
    RgbImage image(128, 128);
    const TilingNoise blotches(8, 31), fine(32, 37);
    for (int y = 0; y < image.Height(); ++y) {
        for (int x = 0; x < image.Width(); ++x) {
            const float u = U(image, x), v = V(image, y);
            const float grain = 0.9f + 0.2f * fine.At(u, v);
            if (u < 0.5f || v < 0.5f) {
                const float blotch = blotches.At(u * 2.0f, v);
                const float shade = (0.7f + 0.5f * blotch) * grain;
                image.Set(x, y, 0.36f * shade, 0.42f * shade, 0.27f * shade);
            } else if (u < 0.75f && v >= 0.75f) {
                image.Set(x, y, 0.86f * grain, 0.8f * grain, 0.64f * grain);
            } else if (v >= 0.75f) {
                image.Set(x, y, 1.0f, 0.86f, 0.2f);
            } else if (u >= 0.75f) {
                image.Set(x, y, 0.38f * grain, 0.05f, 0.06f);
            } else {
                image.Set(x, y, 0.2f * grain, 0.23f * grain, 0.15f * grain);
            }
        }
    }
    image.Write(assets / "textures" / "monster_skin.png");
}

// The pick-ups' colours follow u: red around u = 0 (health), blue around
// u = 0.5 (mana), the blue brightening with v towards the crystal's tips.
void WriteItems(const std::filesystem::path& assets)
{
    RgbImage image(64, 64);
    const TilingNoise fine(16, 41);
    for (int y = 0; y < image.Height(); ++y) {
        for (int x = 0; x < image.Width(); ++x) {
            const float u = U(image, x), v = V(image, y);
            const float grain = 0.92f + 0.16f * fine.At(u, v);
            if (u < 0.25f || u >= 0.75f) {
                image.Set(x, y, 0.95f * grain, 0.14f * grain, 0.12f * grain);
            } else {
                const float light = 0.6f + 0.5f * v;
                image.Set(x, y, 0.22f * light * grain, 0.5f * light * grain, 1.0f * light * grain);
            }
        }
    }
    image.Write(assets / "textures" / "items.png");
}

// Weathered grey-brown stone in several sizes of noise, with dark cracks.
void WriteRock(const std::filesystem::path& assets)
{
    RgbImage image(128, 128);
    const TilingNoise coarse(4, 43), middle(12, 47), fine(48, 53), cracks(6, 59);
    for (int y = 0; y < image.Height(); ++y) {
        for (int x = 0; x < image.Width(); ++x) {
            const float u = U(image, x), v = V(image, y);
            float shade = 0.45f + 0.25f * coarse.At(u, v) + 0.2f * middle.At(u, v) + 0.12f * fine.At(u, v);
            // Narrow dark lines where the crack noise crosses one half.
            if (std::fabs(cracks.At(u, v) - 0.5f) < 0.012f)
                shade *= 0.55f;
            image.Set(x, y, 0.62f * shade, 0.58f * shade, 0.52f * shade);
        }
    }
    image.Write(assets / "textures" / "rock.png");
}

AssetGenerator s_MonsterSkin("monster skin texture", WriteMonsterSkin);
AssetGenerator s_Items("pick-up texture", WriteItems);
AssetGenerator s_RockTexture("stone texture", WriteRock);

} // namespace

// The wood-plank floor that the editor's "Add Texture" starts a new library
// texture from: rows of boards of varying tone with staggered joints, dark
// gaps between them and a wavy grain along each board.
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <random>
#include <stdexcept>
#include <vector>

#include <stb_image_write.h>

#include "Generator.h"

namespace {

constexpr int Size = 512;
constexpr int BoardHeight = 64; // eight rows of boards
constexpr int BoardLength = 256;
constexpr int Gap = 2;
constexpr int JpegQuality = 90;

// std::mt19937's raw output is the same on every platform (its distributions
// are not), so values come straight from it.
class Noise {
public:
    explicit Noise(uint32_t seed) : m_Engine(seed) {}
    float Next() { return static_cast<float>(m_Engine() >> 8) / static_cast<float>(1u << 24); }

private:
    std::mt19937 m_Engine;
};

uint8_t Channel(float value)
{
    return static_cast<uint8_t>(std::lround(std::fmin(std::fmax(value, 0.0f), 1.0f) * 255.0f));
}

void WriteWoodFloor(const std::filesystem::path& assets)
{
    Noise noise(29);
    // Per board: a tone, a grain phase and a grain frequency; boards are
    // numbered by row and by their place along the row.
    constexpr int Rows = Size / BoardHeight;
    constexpr int PerRow = Size / BoardLength + 1;
    std::vector<float> tone(Rows * PerRow), phase(Rows * PerRow), frequency(Rows * PerRow);
    for (int i = 0; i < Rows * PerRow; ++i) {
        tone[i] = 0.82f + 0.3f * noise.Next();
        phase[i] = 6.2831853f * noise.Next();
        frequency[i] = 0.5f + 0.4f * noise.Next();
    }

    std::vector<uint8_t> pixels(static_cast<size_t>(Size) * Size * 3);
    for (int y = 0; y < Size; ++y) {
        const int row = y / BoardHeight;
        const int inRow = y % BoardHeight;
        // Joints move by a third of a board from row to row (and wrap, so the
        // texture tiles).
        const int shift = (row * BoardLength / 3) % BoardLength;
        for (int x = 0; x < Size; ++x) {
            const int along = (x + shift) % Size;
            const int board = row * PerRow + along / BoardLength;
            const bool gap = inRow < Gap || along % BoardLength < Gap;

            const float t = static_cast<float>(inRow) / BoardHeight;
            const float u = static_cast<float>(along % BoardLength) / BoardLength;
            const float grain = std::sin((t * 9.0f + 0.6f * std::sin(u * 6.2831853f * frequency[board]) + phase[board]) *
                                         3.1415927f);
            const float fine = 0.06f * (noise.Next() - 0.5f);
            float v = gap ? 0.18f : tone[board] * (0.78f + 0.1f * grain) + fine;
            // Boards darken slightly towards their long edges.
            if (!gap)
                v *= 1.0f - 0.12f * std::pow(std::fabs(2.0f * t - 1.0f), 4.0f);

            uint8_t* pixel = &pixels[(static_cast<size_t>(y) * Size + x) * 3];
            pixel[0] = Channel(v * 0.72f);
            pixel[1] = Channel(v * 0.48f);
            pixel[2] = Channel(v * 0.27f);
        }
    }

    const std::filesystem::path file = assets / "textures" / "WoodFloor.jpg";
    std::filesystem::create_directories(file.parent_path());
    if (!stbi_write_jpg(file.string().c_str(), Size, Size, 3, pixels.data(), JpegQuality))
        throw std::runtime_error("cannot write " + file.string());
}

AssetGenerator s_WoodFloor("wood floor texture", WriteWoodFloor);

} // namespace

// The six faces of the sky cube map: a blue sky over hills, with a sun high
// up where the start scene's sun light comes from, so shadows fall away from
// it.
//
// Each texel is painted with the colour of the world direction in which the
// game will show it, so the faces join without seams and stay upright. That
// direction follows from three facts of the engine: images are flipped
// vertically when they are loaded, the faces go to +X, -X, +Y, -Y, +Z, -Z in
// the order right, left, bottom, top, front, back, and the sky shaders mirror
// the lookup direction in y (so "bottom.jpg" on +Y is what lies below).
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/vec3.hpp>
#include <stb_image_write.h>

#include "Generator.h"

namespace {

constexpr int FaceSize = 512;
constexpr int JpegQuality = 92;

// The opposite of the Direction of the "Sun" entity's light in
// assets/scenes/test.scene; keep the two in step.
const glm::vec3 SunDirection = glm::normalize(glm::vec3(0.4f, 1.0f, 0.3f));

// Direction that the cube-map lookup sees at face coordinates a, b in -1..1
// (a along s, b along t), by OpenGL's cube-map face selection table.
glm::vec3 LookupDirection(int face, float a, float b)
{
    switch (face) {
    case 0: return {1.0f, -b, -a};  // +X
    case 1: return {-1.0f, -b, a};  // -X
    case 2: return {a, 1.0f, b};    // +Y
    case 3: return {a, -1.0f, -b};  // -Y
    case 4: return {a, -b, 1.0f};   // +Z
    default: return {-a, -b, -1.0f}; // -Z
    }
}

float HillHeight(const glm::vec3& d)
{
    const float azimuth = std::atan2(d.x, -d.z);
    return 0.035f + 0.025f * std::sin(3.0f * azimuth + 0.7f) + 0.015f * std::sin(7.0f * azimuth + 2.1f);
}

glm::vec3 Mix(const glm::vec3& a, const glm::vec3& b, float t)
{
    return a + (b - a) * std::clamp(t, 0.0f, 1.0f);
}

glm::vec3 SkyColor(const glm::vec3& direction)
{
    const glm::vec3 d = glm::normalize(direction);
    const glm::vec3 horizon(0.78f, 0.86f, 0.95f);
    const glm::vec3 zenith(0.18f, 0.42f, 0.85f);
    const glm::vec3 grass(0.22f, 0.33f, 0.14f);
    const glm::vec3 soil(0.26f, 0.2f, 0.12f);
    const glm::vec3 hills(0.2f, 0.3f, 0.22f);

    glm::vec3 color;
    if (d.y < 0.0f) {
        color = Mix(Mix(grass, soil, -d.y * 2.0f), horizon, 1.0f - std::min(-d.y * 12.0f, 1.0f) * 0.85f - 0.15f);
    } else if (d.y < HillHeight(d)) {
        color = Mix(hills, horizon, 0.35f * d.y / HillHeight(d));
    } else {
        color = Mix(horizon, zenith, std::pow(d.y, 0.6f));
        const float toSun = glm::dot(d, SunDirection);
        color += glm::vec3(1.0f, 0.85f, 0.55f) * (0.5f * std::pow(std::max(toSun, 0.0f), 64.0f));
        if (toSun > std::cos(0.045f))
            color = glm::vec3(1.0f, 1.0f, 0.97f);
    }
    return glm::clamp(color, glm::vec3(0.0f), glm::vec3(1.0f));
}

void WriteFace(const std::filesystem::path& file, int face)
{
    std::vector<uint8_t> pixels(static_cast<size_t>(FaceSize) * FaceSize * 3);
    for (int row = 0; row < FaceSize; ++row) {
        // The loader flips the image, so file row 0 becomes the top texture row.
        const float t = (static_cast<float>(FaceSize - 1 - row) + 0.5f) / FaceSize;
        for (int col = 0; col < FaceSize; ++col) {
            const float s = (static_cast<float>(col) + 0.5f) / FaceSize;
            const glm::vec3 lookup = LookupDirection(face, 2.0f * s - 1.0f, 2.0f * t - 1.0f);
            const glm::vec3 world(lookup.x, -lookup.y, lookup.z);
            const glm::vec3 color = SkyColor(world);
            uint8_t* pixel = &pixels[(static_cast<size_t>(row) * FaceSize + col) * 3];
            for (int c = 0; c < 3; ++c)
                pixel[c] = static_cast<uint8_t>(std::lround(color[c] * 255.0f));
        }
    }
    if (!stbi_write_jpg(file.string().c_str(), FaceSize, FaceSize, 3, pixels.data(), JpegQuality))
        throw std::runtime_error("cannot write " + file.string());
}

void GenerateSky(const std::filesystem::path& assets)
{
    const std::filesystem::path folder = assets / "textures" / "skybox";
    std::filesystem::create_directories(folder);
    const std::array<const char*, 6> files = {"right.jpg", "left.jpg", "bottom.jpg", "top.jpg", "front.jpg", "back.jpg"};
    for (int face = 0; face < 6; ++face)
        WriteFace(folder / files[face], face);
}

AssetGenerator s_Sky("sky faces", GenerateSky);

} // namespace

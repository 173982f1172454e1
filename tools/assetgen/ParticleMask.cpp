// The particles' soft round mask: white, with an alpha that falls smoothly from
// the centre to nothing at the edge.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <vector>

#include <stb_image_write.h>

#include "Generator.h"

namespace {

constexpr int MaskSize = 64;

void GenerateParticleMask(const std::filesystem::path& assets)
{
    const std::filesystem::path folder = assets / "textures";
    std::filesystem::create_directories(folder);

    std::vector<uint8_t> pixels(static_cast<size_t>(MaskSize) * MaskSize * 4);
    const float center = MaskSize / 2.0f;
    for (int y = 0; y < MaskSize; ++y) {
        for (int x = 0; x < MaskSize; ++x) {
            // Distances are measured from pixel centres, so the mask is symmetric: x = 0 gives
            // -0.984 and x = 63 gives 0.984. In the corners the distance is about 1.39, which the
            // clamp below turns into a falloff of 0.
            const float dx = (x + 0.5f - center) / center;
            const float dy = (y + 0.5f - center) / center;
            const float falloff = std::clamp(1.0f - std::sqrt(dx * dx + dy * dy), 0.0f, 1.0f);
            // This smoothstep curve is level at both ends, so the disc shows neither a rim nor a
            // sharp peak. Halfway out, 0.5 * 0.5 * (3 - 1) = 0.5, stored as 128.
            const float alpha = falloff * falloff * (3.0f - 2.0f * falloff);
            uint8_t* pixel = &pixels[(static_cast<size_t>(y) * MaskSize + x) * 4];
            // Transparent pixels are white too, so texture filtering cannot pull a dark fringe
            // into the edge.
            pixel[0] = pixel[1] = pixel[2] = 255;
            pixel[3] = static_cast<uint8_t>(std::lround(alpha * 255.0f));
        }
    }
    const std::filesystem::path file = folder / "particle_mask.png";
    if (!stbi_write_png(file.string().c_str(), MaskSize, MaskSize, 4, pixels.data(), MaskSize * 4))
        throw std::runtime_error("cannot write " + file.string());
}

AssetGenerator s_ParticleMask("particle mask", GenerateParticleMask);

} // namespace

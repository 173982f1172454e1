/*
 * Reads back what the window shows and works out in software what it should show, so that a test
 * can count the pixels where the two disagree. Both pictures are stored row by row from the
 * bottom, with a pixel at y * width + x, which lets them be compared index by index. The probe has
 * pixels only after its first update, and each later update replaces them.
 */
#include "OverlayPixels.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <stdexcept>

#include <glad/gl.h>

#include "Engine/renderer/opengl/ImageFile.h"

namespace GameTests {

void PixelProbe::OnUpdate(float)
{
    std::vector<uint8_t> bytes(static_cast<size_t>(m_Width) * m_Height * 3);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    // The default alignment of 4 would pad each row, 15 bytes to 16 at a width of 5, and overrun
    // the tightly sized buffer.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, m_Width, m_Height, GL_RGB, GL_UNSIGNED_BYTE, bytes.data());
    m_Pixels.resize(static_cast<size_t>(m_Width) * m_Height);
    for (size_t i = 0; i < m_Pixels.size(); ++i)
        m_Pixels[i] = {bytes[i * 3], bytes[i * 3 + 1], bytes[i * 3 + 2]};
}

Rgb PixelProbe::At(int x, int y) const
{
    return m_Pixels.at(static_cast<size_t>(y) * m_Width + x);
}

std::vector<Rgb> CentredPictures(int width, int height, const std::vector<std::string>& pictures, Rgb background,
                                 float opacity)
{
    std::vector<Rgb> shown(static_cast<size_t>(width) * height, background);
    for (const std::string& path : pictures) {
        std::string error;
        // Loaded as the engine loads it: the file's last row is row 0.
        const auto image = Engine::OpenGL::ImageFile::Load(path, error);
        if (!image.Pixels)
            throw std::runtime_error(path + ": " + error);
        const int channels = static_cast<int>(image.Channels);
        // Each half is rounded down on its own: a width of 100 and a picture of 5 give 50 - 2 =
        // 48, not 95 / 2 = 47.
        const int left = width / 2 - static_cast<int>(image.Width) / 2;
        const int bottom = height / 2 - static_cast<int>(image.Height) / 2;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const int u = x - left, v = y - bottom;
                if (u < 0 || v < 0 || u >= static_cast<int>(image.Width) || v >= static_cast<int>(image.Height))
                    continue;
                const unsigned char* texel = image.Pixels.get() + (static_cast<size_t>(v) * image.Width + u) * channels;
                const float a = (channels == 4 ? texel[3] / 255.0f : 1.0f) * opacity;
                Rgb& pixel = shown[static_cast<size_t>(y) * width + x];
                // With a texel alpha of 128 and opacity 0.5, a is about 0.251, so 200 over 100
                // gives 125.
                auto blend = [a](int top, int under) { return static_cast<int>(std::lround(top * a + under * (1.0f - a))); };
                pixel = {blend(texel[0], pixel.R), blend(texel[1], pixel.G), blend(texel[2], pixel.B)};
            }
        }
    }
    return shown;
}

int CountDifferent(const std::vector<Rgb>& shown, const std::vector<Rgb>& expected, int tolerance)
{
    // Pictures of unequal size count as wholly different, so a size mismatch cannot pass as a
    // match.
    if (shown.size() != expected.size())
        return static_cast<int>(std::max(shown.size(), expected.size()));
    int different = 0;
    for (size_t i = 0; i < shown.size(); ++i) {
        if (std::abs(shown[i].R - expected[i].R) > tolerance || std::abs(shown[i].G - expected[i].G) > tolerance ||
            std::abs(shown[i].B - expected[i].B) > tolerance)
            ++different;
    }
    return different;
}

} // namespace GameTests

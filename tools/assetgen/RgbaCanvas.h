#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <vector>

#include <stb_image_write.h>

// An RGBA picture, transparent at start, that shapes and text are painted
// onto with "over" blending. Row 0 is the top row, as in the PNG file.
class RgbaCanvas {
public:
    struct Color {
        uint8_t R = 0, G = 0, B = 0, A = 255;
    };

    RgbaCanvas(int width, int height)
        : m_Width(width), m_Height(height), m_Pixels(static_cast<size_t>(width) * height * 4, 0)
    {
    }

    int Width() const { return m_Width; }
    int Height() const { return m_Height; }

    // Paints colour over the pixel with the colour's alpha scaled by coverage
    // (0 to 1); pixels outside the canvas are ignored.
    void Blend(int x, int y, Color color, float coverage = 1.0f)
    {
        if (x < 0 || y < 0 || x >= m_Width || y >= m_Height)
            return;
        const float a = std::clamp(coverage, 0.0f, 1.0f) * color.A / 255.0f;
        if (a <= 0.0f)
            return;
        uint8_t* p = &m_Pixels[(static_cast<size_t>(y) * m_Width + x) * 4];
        const float below = p[3] / 255.0f;
        const float out = a + below * (1.0f - a);
        auto mix = [&](uint8_t top, uint8_t under) {
            const float value = (top * a + under * below * (1.0f - a)) / out;
            return static_cast<uint8_t>(std::lround(std::clamp(value, 0.0f, 255.0f)));
        };
        p[0] = mix(color.R, p[0]);
        p[1] = mix(color.G, p[1]);
        p[2] = mix(color.B, p[2]);
        p[3] = static_cast<uint8_t>(std::lround(out * 255.0f));
    }

    void FillRect(int x, int y, int width, int height, Color color)
    {
        for (int row = y; row < y + height; ++row)
            for (int column = x; column < x + width; ++column)
                Blend(column, row, color);
    }

    // A rectangle with quarter-circle corners of the given radius, edges
    // smoothed by the covered share of each pixel.
    void FillRoundedRect(int x, int y, int width, int height, float radius, Color color)
    {
        for (int row = y; row < y + height; ++row) {
            for (int column = x; column < x + width; ++column) {
                const float px = column + 0.5f, py = row + 0.5f;
                const float cx = std::clamp(px, x + radius, x + width - radius);
                const float cy = std::clamp(py, y + radius, y + height - radius);
                const float distance = std::hypot(px - cx, py - cy);
                Blend(column, row, color, radius - distance + 0.5f);
            }
        }
    }

    void Write(const std::filesystem::path& path) const
    {
        std::filesystem::create_directories(path.parent_path());
        if (!stbi_write_png(path.string().c_str(), m_Width, m_Height, 4, m_Pixels.data(), m_Width * 4))
            throw std::runtime_error("cannot write " + path.string());
    }

private:
    int m_Width;
    int m_Height;
    std::vector<uint8_t> m_Pixels;
};

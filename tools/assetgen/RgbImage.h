#pragma once

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <random>
#include <stdexcept>
#include <vector>

#include <stb_image_write.h>

// An RGB picture painted pixel by pixel and written as PNG; colour channels
// are given as 0..1 and clamped.
class RgbImage {
public:
    RgbImage(int width, int height)
        : m_Width(width), m_Height(height), m_Pixels(static_cast<size_t>(width) * height * 3)
    {
    }

    int Width() const { return m_Width; }
    int Height() const { return m_Height; }

    void Set(int x, int y, float r, float g, float b)
    {
        auto clamp = [](float v) { return static_cast<uint8_t>(std::lround(std::fmin(std::fmax(v, 0.0f), 1.0f) * 255.0f)); };
        uint8_t* p = &m_Pixels[(static_cast<size_t>(y) * m_Width + static_cast<size_t>(x)) * 3];
        p[0] = clamp(r);
        p[1] = clamp(g);
        p[2] = clamp(b);
    }

    // Throws when the file cannot be written.
    void Write(const std::filesystem::path& path) const
    {
        std::filesystem::create_directories(path.parent_path());
        if (stbi_write_png(path.string().c_str(), m_Width, m_Height, 3, m_Pixels.data(), m_Width * 3) == 0)
            throw std::runtime_error("cannot write " + path.string());
    }

private:
    int m_Width;
    int m_Height;
    std::vector<uint8_t> m_Pixels;
};

// Fixed-seed noise in 0..1: std::mt19937's raw output is the same everywhere
// (its distributions are not).
class PixelNoise {
public:
    explicit PixelNoise(uint32_t seed) : m_Engine(seed) {}
    float Next() { return static_cast<float>(m_Engine() >> 8) / static_cast<float>(1u << 24); }

private:
    std::mt19937 m_Engine;
};

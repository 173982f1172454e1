#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "Engine/core/Layer.h"
#include "support/Picture.h"

namespace GameTests {

using TestSupport::Rgb;

// The window's pixels, bottom row first, as they stand after the layers
// below have drawn (the frame's swap would leave the back buffer undefined).
// Push it last as an overlay so that it runs after every other layer.
class PixelProbe : public Engine::Layer {
public:
    PixelProbe(int width, int height) : Engine::Layer("PixelProbe"), m_Width(width), m_Height(height) {}

    void OnUpdate(float timeStep) override;

    bool Taken() const { return !m_Pixels.empty(); }
    Rgb At(int x, int y) const;
    const std::vector<Rgb>& Pixels() const { return m_Pixels; }

private:
    int m_Width;
    int m_Height;
    std::vector<Rgb> m_Pixels;
};

// A layer that runs a hook in its update (set GL state before the layers
// above draw, say).
class UpdateHook : public Engine::Layer {
public:
    explicit UpdateHook(std::function<void()> hook) : Engine::Layer("UpdateHook"), m_Hook(std::move(hook)) {}
    void OnUpdate(float) override { m_Hook(); }

private:
    std::function<void()> m_Hook;
};

// What a window of the given size shows when the pictures (files, bottom
// first) are drawn one texel to a pixel in its centre over the background,
// each blended by its alpha times opacity (a sprite's tint alpha).
std::vector<Rgb> CentredPictures(int width, int height, const std::vector<std::string>& pictures, Rgb background,
                                 float opacity = 1.0f);

// How many pixels differ by more than the tolerance in a channel.
int CountDifferent(const std::vector<Rgb>& shown, const std::vector<Rgb>& expected, int tolerance = 3);

} // namespace GameTests

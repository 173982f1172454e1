#pragma once

#include <string>

namespace Engine {

// The values of "config.yaml". A missing or broken file, or a value of the
// wrong kind, is logged as a warning and leaves the defaults in place.
struct ApplicationConfig {
    explicit ApplicationConfig(std::string path);

    void Load(const std::string& path);

    std::string Path;
    float Brightness = 1.0f;
    float Brightness2D = 1.0f;
    float Exposure = 1.0f;
    static constexpr int DefaultWidth = 1280;
    static constexpr int DefaultHeight = 750;

    int Width = DefaultWidth;
    int Height = DefaultHeight;
    int RefreshRate = -1;
    bool Fullscreen = false;

    // Window sizes outside 1..MaxWindowSize fall back to the default.
    static constexpr int MaxWindowSize = 16384;
};

} // namespace Engine

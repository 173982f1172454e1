#pragma once

#include <string>

namespace Engine {

// The values of "config.yaml". A missing or broken file, a value of the
// wrong kind and a key it does not know are logged as warnings and leave the
// defaults in place.
struct ApplicationConfig {
    explicit ApplicationConfig(std::string path);

    void Load(const std::string& path);

    // How much of the file the values come from. A value of the wrong kind or
    // out of range, a section that is not a map or a key the reader does not
    // know leaves it read in part; a file that is missing, cannot be read or
    // parsed, or holds no map is not read.
    enum class Reading { Whole, InPart, NotRead };
    Reading FileRead = Reading::Whole;
    // Lists the file in the start-up report unless it was read whole. The
    // file is read before the application, and with it the report, begins:
    // the caller hands it over once the report is open.
    void AddToStartupReport() const;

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

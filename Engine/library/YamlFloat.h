#pragma once

// Floats in every YAML file the engine writes (scene files, library files, the
// game's component blocks) go out as the shortest decimal that reads back to
// the same float, bit for bit: 0.9 stays 0.9 instead of the emitter's
// 0.899999976, so a file saved unchanged keeps its text. No file gets NaN or
// an infinity (WrittenValue).
//
//     out << YAML::Key << "FOV" << YAML::Value << Engine::Yaml::Shortest(camera.FOV);

#include <string>

#include <yaml-cpp/yaml.h>

namespace Engine::Yaml {

struct ShortestFloat {
    float Value;
};

inline ShortestFloat Shortest(float value)
{
    return {value};
}

// The text written: the fewest significant digits that read back to the same
// float, without an exponent for magnitudes from 1e-5 up to 1e15 (0.0005, 500,
// 123456.79, 90282300000), with one beyond (1e-07, 1e+30); ".nan", ".inf" and
// "-.inf" as the YAML library writes and reads them.
std::string ShortestText(float value);

// The value a file gets for `value`: the value itself when it is a finite
// number. The scene reader refuses NaN and infinity (it keeps the component's
// default in its place, and drops a game block for one), and the editor's
// rows refuse them too, but a library file, the physics or a script can still
// leave one in a component or a material. Such a value is written as the nearest finite
// float, with a warning: an infinity as the largest float of its sign, NaN as
// 0. The file keeps its keys and reads back as it was written.
float WrittenValue(float value);

YAML::Emitter& operator<<(YAML::Emitter& out, ShortestFloat value);

} // namespace Engine::Yaml

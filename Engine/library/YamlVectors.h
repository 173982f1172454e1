#pragma once

// The one YAML form of the small vectors in every file the engine reads and
// writes (scene files, library files, the game's component blocks): a
// glm::vec3 is the flow sequence [x, y, z], a glm::vec4 [x, y, z, w].
//
// Reading accepts only a sequence of exactly three (four) elements, each a
// float; anything else makes `as<glm::vec3>()` throw the YAML library's
// conversion error, which the file's reader reports with the file and line.
// Each component goes out as the shortest decimal that reads back to the same
// float, and never as NaN or infinity (YamlFloat.h).

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <yaml-cpp/yaml.h>

#include "Engine/library/YamlFloat.h"

namespace YAML {

template <>
struct convert<glm::vec3> {
    static Node encode(const glm::vec3& value)
    {
        Node node;
        node.push_back(Engine::Yaml::ShortestText(Engine::Yaml::WrittenValue(value.x)));
        node.push_back(Engine::Yaml::ShortestText(Engine::Yaml::WrittenValue(value.y)));
        node.push_back(Engine::Yaml::ShortestText(Engine::Yaml::WrittenValue(value.z)));
        node.SetStyle(EmitterStyle::Flow);
        return node;
    }

    static bool decode(const Node& node, glm::vec3& value)
    {
        if (!node.IsSequence() || node.size() != 3)
            return false;
        value.x = node[0].as<float>();
        value.y = node[1].as<float>();
        value.z = node[2].as<float>();
        return true;
    }
};

template <>
struct convert<glm::vec4> {
    static Node encode(const glm::vec4& value)
    {
        Node node;
        node.push_back(Engine::Yaml::ShortestText(Engine::Yaml::WrittenValue(value.x)));
        node.push_back(Engine::Yaml::ShortestText(Engine::Yaml::WrittenValue(value.y)));
        node.push_back(Engine::Yaml::ShortestText(Engine::Yaml::WrittenValue(value.z)));
        node.push_back(Engine::Yaml::ShortestText(Engine::Yaml::WrittenValue(value.w)));
        node.SetStyle(EmitterStyle::Flow);
        return node;
    }

    static bool decode(const Node& node, glm::vec4& value)
    {
        if (!node.IsSequence() || node.size() != 4)
            return false;
        value.x = node[0].as<float>();
        value.y = node[1].as<float>();
        value.z = node[2].as<float>();
        value.w = node[3].as<float>();
        return true;
    }
};

inline Emitter& operator<<(Emitter& out, const glm::vec3& value)
{
    using Engine::Yaml::Shortest;
    out << Flow << BeginSeq << Shortest(value.x) << Shortest(value.y) << Shortest(value.z) << EndSeq;
    return out;
}

inline Emitter& operator<<(Emitter& out, const glm::vec4& value)
{
    using Engine::Yaml::Shortest;
    out << Flow << BeginSeq << Shortest(value.x) << Shortest(value.y) << Shortest(value.z) << Shortest(value.w)
        << EndSeq;
    return out;
}

} // namespace YAML

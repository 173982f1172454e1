#pragma once

#include <cstdint>
#include <map>
#include <string>

#include <glm/vec3.hpp>

namespace Engine {

// The plain description of a material, as the material library reads it from
// its file and writes it back.
struct MaterialProperties {
    std::string Name;
    glm::vec3 Ambient{1.0f};
    glm::vec3 Diffuse{0.8f};
    glm::vec3 Specular{0.5f};
    float Shininess = 1.0f;
    std::string ShaderName;
    // Texture name per texture unit, ascending by unit.
    std::map<uint16_t, std::string> Textures;

    MaterialProperties() = default;
    MaterialProperties(const std::string& name, const glm::vec3& ambient, const glm::vec3& diffuse,
                       const glm::vec3& specular, float shininess, const std::string& shaderName)
        : Name(name), Ambient(ambient), Diffuse(diffuse), Specular(specular), Shininess(shininess),
          ShaderName(shaderName)
    {
    }
};

} // namespace Engine

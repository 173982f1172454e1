#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include <glm/vec3.hpp>

#include "Engine/renderer/MaterialProperties.h"

namespace Engine {

namespace OpenGL {
class GlUniformBuffer;
}

// How a surface is drawn: its shader and textures by name, and the lighting
// values in a uniform block of its own (std140: Ambient at 0, Diffuse at 16,
// Specular at 32, Shininess at 44; binding point 2).
//
// The shader and texture names are looked up in their libraries at every
// Bind, so a shader or texture that is reloaded, replaced or added later under
// the name takes effect at the next draw.
class Material {
public:
    explicit Material(const MaterialProperties& properties);
    virtual ~Material();

    Material(const Material&) = delete;
    Material& operator=(const Material&) = delete;

    // Binds the shader, the material block at binding point 2 and each named
    // texture on the unit of its slot; other units are left alone.
    virtual void Bind();

    // Each stores the value and writes it to the material block, which thus
    // always holds exactly these four values.
    void SetAmbient(const glm::vec3& ambient);
    void SetDiffuse(const glm::vec3& diffuse);
    void SetSpecular(const glm::vec3& specular);
    void SetShininess(float shininess);
    // Sets the texture of a slot, adding the slot when it is new.
    void SetTexture(uint16_t slot, std::string textureName);

    const glm::vec3& GetAmbient() const { return m_Ambient; }
    const glm::vec3& GetDiffuse() const { return m_Diffuse; }
    const glm::vec3& GetSpecular() const { return m_Specular; }
    float GetShininess() const { return m_Shininess; }
    const std::shared_ptr<OpenGL::GlUniformBuffer>& GetUniformBuffer() const { return m_UniformBuffer; }

    static constexpr uint32_t BindingPoint = 2;
    static constexpr uint32_t BlockSize = 48;

    // Read and changed directly by the library (rename) and the editor.
    std::string Name;
    std::string ShaderName;
    std::map<uint16_t, std::string> Textures;

private:
    std::shared_ptr<OpenGL::GlUniformBuffer> m_UniformBuffer;
    glm::vec3 m_Ambient;
    glm::vec3 m_Diffuse;
    glm::vec3 m_Specular;
    float m_Shininess;
};

} // namespace Engine

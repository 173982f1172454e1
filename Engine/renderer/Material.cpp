/*
 * Keeps four lighting values both in members and in a uniform buffer, so the getters need no read
 * back from the GPU. Construction fills the whole block, and each lighting setter then rewrites
 * its own entry by name. Shader and texture names stay plain strings until Bind resolves them.
 */
#include "Engine/renderer/Material.h"

#include "Engine/library/ShaderLibrary.h"
#include "Engine/library/Texture2DLibrary.h"
#include "Engine/renderer/UniformBufferLayout.h"
#include "Engine/renderer/opengl/GlShader.h"
#include "Engine/renderer/opengl/GlTexture2D.h"
#include "Engine/renderer/opengl/GlUniformBuffer.h"

namespace Engine {

namespace {

// A Float3 fills 12 bytes but std140 aligns it to 16, hence the steps of 16. The lone float fits
// in the gap behind Specular: 32 + 12 = 44, ending at 48, the BlockSize. SetData finds entries by
// these names, so they must match the strings used below.
UniformBufferLayout MaterialBlockLayout()
{
    return UniformBufferLayout(Material::BlockSize, {{ElementType::Float3, "Ambient", 0},
                                                     {ElementType::Float3, "Diffuse", 16},
                                                     {ElementType::Float3, "Specular", 32},
                                                     {ElementType::Float, "Shininess", 44}});
}

} // namespace

Material::Material(const MaterialProperties& properties)
    : Name(properties.Name), ShaderName(properties.ShaderName),
      m_UniformBuffer(std::make_shared<OpenGL::GlUniformBuffer>(MaterialBlockLayout())),
      m_Ambient(properties.Ambient), m_Diffuse(properties.Diffuse), m_Specular(properties.Specular),
      m_Shininess(properties.Shininess)
{
    m_UniformBuffer->SetData(&m_Ambient, "Ambient");
    m_UniformBuffer->SetData(&m_Diffuse, "Diffuse");
    m_UniformBuffer->SetData(&m_Specular, "Specular");
    m_UniformBuffer->SetData(&m_Shininess, "Shininess");
    for (const auto& [slot, texture] : properties.Textures)
        Textures[slot] = texture;
}

Material::~Material() = default;

void Material::Bind()
{
    // The libraries hold no defaults before start-up and after shut-down.
    if (const auto shader = ShaderLibrary::Get(ShaderName))
        shader->Bind();
    m_UniformBuffer->Bind(BindingPoint);
    for (const auto& [slot, name] : Textures) {
        // On a null result the unit keeps whatever texture was bound there before.
        if (const auto texture = Texture2DLibrary::Get(name))
            texture->Bind(slot);
    }
}

// The member is assigned first because SetData reads through its address; the other lighting
// setters keep the same order.
void Material::SetAmbient(const glm::vec3& ambient)
{
    m_Ambient = ambient;
    m_UniformBuffer->SetData(&m_Ambient, "Ambient");
}

void Material::SetDiffuse(const glm::vec3& diffuse)
{
    m_Diffuse = diffuse;
    m_UniformBuffer->SetData(&m_Diffuse, "Diffuse");
}

void Material::SetSpecular(const glm::vec3& specular)
{
    m_Specular = specular;
    m_UniformBuffer->SetData(&m_Specular, "Specular");
}

void Material::SetShininess(float shininess)
{
    m_Shininess = shininess;
    m_UniformBuffer->SetData(&m_Shininess, "Shininess");
}

// Touches only the map, so the change shows at the next Bind.
void Material::SetTexture(uint16_t slot, std::string textureName)
{
    Textures[slot] = std::move(textureName);
}

} // namespace Engine

#pragma once

#include <cstdint>
#include <string>

#include "Engine/renderer/TextureSpecification.h"

namespace Engine::OpenGL {

// An empty 1-D texture of a spec, filled through SetData.
class GlTexture1D {
public:
    GlTexture1D(const std::string& name, const Texture1DSpecification& spec);
    virtual ~GlTexture1D();

    GlTexture1D(const GlTexture1D&) = delete;
    GlTexture1D& operator=(const GlTexture1D&) = delete;

    virtual void Bind(uint32_t unit = 0) const;
    // Width texels, tightly packed, in the spec's data format and type.
    void SetData(const void* texels);

    const std::string& GetName() const { return m_Name; }
    const Texture1DSpecification& GetSpecification() const { return m_Specification; }
    uint32_t GetRendererID() const { return m_RendererID; }

private:
    uint32_t m_RendererID = 0;
    std::string m_Name;
    Texture1DSpecification m_Specification;
};

} // namespace Engine::OpenGL

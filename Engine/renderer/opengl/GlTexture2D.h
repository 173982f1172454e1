#pragma once

#include <cstdint>
#include <string>

#include "Engine/renderer/TextureSpecification.h"

namespace Engine::OpenGL {

// A 2-D texture read from an image file or made empty from a spec
// (framebuffer attachments, the default white texture). An image that cannot
// be read gives a 1 x 1 white placeholder and a warning, never an incomplete
// texture.
class GlTexture2D {
public:
    // The image with the default spec's sampling parameters.
    GlTexture2D(const std::string& name, const std::string& path);
    // The image with the given sampling parameters; size and formats come
    // from the image.
    GlTexture2D(const std::string& name, const TextureSpecification& spec, const std::string& path);
    // An empty texture of the spec.
    GlTexture2D(const std::string& name, const TextureSpecification& spec);
    virtual ~GlTexture2D();

    GlTexture2D(const GlTexture2D&) = delete;
    GlTexture2D& operator=(const GlTexture2D&) = delete;

    // unit is the unit's number (0 for the first), not GL_TEXTURE0 + n.
    virtual void Bind(uint32_t unit = 0) const;

    // By reference: the library renames through GetName, the editor changes
    // the path and the sampling fields and then calls Reload.
    virtual std::string& GetName() { return m_Name; }
    virtual std::string& GetPath() { return m_Path; }
    virtual TextureSpecification& GetSpecification() { return m_Specification; }
    const std::string& GetName() const { return m_Name; }
    const std::string& GetPath() const { return m_Path; }
    const TextureSpecification& GetSpecification() const { return m_Specification; }

    // Replaces level 0 with width x height tightly packed pixels in the
    // spec's data format and type. Mipmaps are not regenerated.
    virtual void SetData(const void* pixels);
    virtual bool IsFromSpecification() const { return m_FromSpecification; }

    // Makes a new texture from the image at path with the spec's
    // sampling parameters. Returns false, after a warning, when the image
    // cannot be read; the texture is then unchanged.
    bool LoadFromFile(const TextureSpecification& spec, const std::string& path);
    // Reads the stored path again with the stored spec. When the file
    // cannot be read the current pixels stay and only the sampling parameters
    // are applied; a texture made from a spec is never read from a file.
    void Reload();

    uint32_t GetRendererID() const { return m_RendererID; }

private:
    void MakePlaceholder(const TextureSpecification& spec);
    // Sampling parameters (and mipmaps) of the spec on the texture
    // bound to GL_TEXTURE_2D.
    void ApplySpecification() const;

    uint32_t m_RendererID = 0;
    std::string m_Name;
    std::string m_Path;
    bool m_FromSpecification = false;
    TextureSpecification m_Specification;
};

} // namespace Engine::OpenGL

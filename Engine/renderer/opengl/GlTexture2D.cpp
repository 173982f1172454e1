/*
 * Builds 2-D textures from an image file or from a bare spec, and falls back to one white pixel
 * when the image cannot be read. Both ways end in ApplySpecification, which works on whatever is
 * bound to GL_TEXTURE_2D, so each caller binds its texture and gives it storage first. The stored
 * spec describes the storage that exists: loading overwrites its size and formats with the
 * image's, and SetData relies on them.
 */
#include "Engine/renderer/opengl/GlTexture2D.h"

#include <array>

#include <glad/gl.h>
#include <glm/gtc/type_ptr.hpp>

#include "Engine/core/Log.h"
#include "Engine/core/StartupReport.h"
#include "Engine/renderer/opengl/ImageFile.h"

namespace Engine::OpenGL {

GlTexture2D::GlTexture2D(const std::string& name, const std::string& path)
    : GlTexture2D(name, TextureSpecification{}, path)
{
}

GlTexture2D::GlTexture2D(const std::string& name, const TextureSpecification& spec,
                         const std::string& path)
    : m_Name(name), m_Path(path)
{
    // A failed load leaves m_RendererID at 0, so the placeholder always supplies the texture name
    // here.
    if (!LoadFromFile(spec, path))
        MakePlaceholder(spec);
}

GlTexture2D::GlTexture2D(const std::string& name, const TextureSpecification& spec)
    : m_Name(name), m_FromSpecification(true), m_Specification(spec)
{
    glGenTextures(1, &m_RendererID);
    glBindTexture(GL_TEXTURE_2D, m_RendererID);
    glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(m_Specification.InternalFormat),
                 static_cast<GLsizei>(m_Specification.Width), static_cast<GLsizei>(m_Specification.Height),
                 0, m_Specification.DataFormat, m_Specification.Type, nullptr);
    ApplySpecification();
}

GlTexture2D::~GlTexture2D()
{
    glDeleteTextures(1, &m_RendererID);
}

void GlTexture2D::Bind(uint32_t unit) const
{
    glBindTextureUnit(unit, m_RendererID);
}

void GlTexture2D::SetData(const void* pixels)
{
    TightUnpackAlignment alignment;
    // The byte count read follows from the stored spec, as no length is passed: 2 x 2 pixels of
    // GL_RGBA and GL_UNSIGNED_BYTE take 16 bytes.
    glTextureSubImage2D(m_RendererID, 0, 0, 0, static_cast<GLsizei>(m_Specification.Width),
                        static_cast<GLsizei>(m_Specification.Height), m_Specification.DataFormat,
                        m_Specification.Type, pixels);
}

bool GlTexture2D::LoadFromFile(const TextureSpecification& spec, const std::string& path)
{
    ENGINE_TRACE("Loading 2D texture file {} ...", path);
    std::string error;
    ImageFile image = ImageFile::Load(path, error);
    // Returning before any member is written is what lets Reload keep the old pixels after a
    // failure.
    if (!image.Pixels) {
        ENGINE_WARN("Could not load texture file '{0}': {1}", path, error);
        StartupReport::NotRead(path);
        return false;
    }

    // From Reload, spec is m_Specification itself, so this assigns it to itself and the lines
    // below then refresh the size and formats.
    m_Specification = spec;
    m_Specification.Width = image.Width;
    m_Specification.Height = image.Height;
    m_Specification.InternalFormat = image.InternalFormat();
    m_Specification.DataFormat = image.DataFormat();

    // The new name is made before the old one goes, so a reload always gives
    // a texture name of its own.
    uint32_t previous = m_RendererID;
    glGenTextures(1, &m_RendererID);
    glBindTexture(GL_TEXTURE_2D, m_RendererID);
    // previous is 0 on the first load. After a reload GetRendererID gives a different number, so a
    // copy kept elsewhere no longer names this texture.
    if (previous != 0)
        glDeleteTextures(1, &previous);
    {
        // OpenGL by default expects rows to start on 4-byte boundaries: the 9-byte rows of a
        // 3-pixel-wide RGB image would be read 12 bytes apart and come out skewed.
        TightUnpackAlignment alignment;
        // The loader gives 8-bit channels whatever the spec's type says.
        glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(m_Specification.InternalFormat),
                     static_cast<GLsizei>(image.Width), static_cast<GLsizei>(image.Height), 0,
                     m_Specification.DataFormat, GL_UNSIGNED_BYTE, image.Pixels.get());
    }
    ApplySpecification();
    ENGINE_TRACE("Texture loaded successfully!");
    return true;
}

void GlTexture2D::Reload()
{
    // The flag is tested first, so a texture made from a spec, whose path is empty, never reaches
    // the loader and raises no warning.
    if (!m_FromSpecification && LoadFromFile(m_Specification, m_Path))
        return;
    // Keep what is shown and only apply the changed sampling parameters.
    glBindTexture(GL_TEXTURE_2D, m_RendererID);
    ApplySpecification();
}

void GlTexture2D::MakePlaceholder(const TextureSpecification& spec)
{
    static constexpr std::array<uint8_t, 4> White{255, 255, 255, 255};
    // The sampling fields are kept, so a later Reload that finds the file uses the settings first
    // asked for. Size, formats and type describe the single pixel, so SetData then reads 4 bytes.
    m_Specification = spec;
    m_Specification.Width = 1;
    m_Specification.Height = 1;
    m_Specification.InternalFormat = GL_RGBA8;
    m_Specification.DataFormat = GL_RGBA;
    m_Specification.Type = GL_UNSIGNED_BYTE;

    glGenTextures(1, &m_RendererID);
    glBindTexture(GL_TEXTURE_2D, m_RendererID);
    TightUnpackAlignment alignment;
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, White.data());
    ApplySpecification();
}

void GlTexture2D::ApplySpecification() const
{
    const TextureSpecification& spec = m_Specification;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, static_cast<GLint>(spec.WrapS));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, static_cast<GLint>(spec.WrapT));
    // The border colour has an effect only where a wrap mode samples the border.
    if (spec.WrapS == GL_CLAMP_TO_BORDER || spec.WrapT == GL_CLAMP_TO_BORDER)
        glTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_BORDER_COLOR, glm::value_ptr(spec.BorderColor));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, static_cast<GLint>(spec.MinFilter));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, static_cast<GLint>(spec.MagFilter));
    // Mipmaps are computed from level 0, so its pixels must be uploaded before this runs.
    if (spec.GenerateMipmaps)
        glGenerateMipmap(GL_TEXTURE_2D);
    // Only zero or non-zero matters here: non-zero makes a depth texture return the result of a
    // comparison instead of its depth.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE,
                    spec.ComparisonMode != 0 ? GL_COMPARE_REF_TO_TEXTURE : GL_NONE);
}

} // namespace Engine::OpenGL

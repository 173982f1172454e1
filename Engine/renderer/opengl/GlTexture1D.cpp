/*
 * Allocates a 1-D texture of a single level through the GL_TEXTURE_1D binding, which is left on
 * the new texture, and afterwards binds and fills it by its own name.
 */
#include "Engine/renderer/opengl/GlTexture1D.h"

#include <glad/gl.h>

#include "Engine/renderer/opengl/ImageFile.h"

namespace Engine::OpenGL {

GlTexture1D::GlTexture1D(const std::string& name, const Texture1DSpecification& spec)
    : m_Name(name), m_Specification(spec)
{
    glGenTextures(1, &m_RendererID);
    // glGenTextures only reserves a name; this first bind makes it a 1-D texture, which the calls
    // by name in Bind and SetData need.
    glBindTexture(GL_TEXTURE_1D, m_RendererID);
    // No other level is made, so MinFilter must be one that reads no mipmaps, or the texture is
    // incomplete.
    glTexImage1D(GL_TEXTURE_1D, 0, static_cast<GLint>(m_Specification.InternalFormat),
                 static_cast<GLsizei>(m_Specification.Width), 0, m_Specification.DataFormat,
                 m_Specification.Type, nullptr);
    glTexParameterf(GL_TEXTURE_1D, GL_TEXTURE_MIN_FILTER, static_cast<GLfloat>(m_Specification.MinFilter));
    glTexParameterf(GL_TEXTURE_1D, GL_TEXTURE_MAG_FILTER, static_cast<GLfloat>(m_Specification.MagFilter));
    glTexParameterf(GL_TEXTURE_1D, GL_TEXTURE_WRAP_S, static_cast<GLfloat>(m_Specification.WrapS));
}

GlTexture1D::~GlTexture1D()
{
    glDeleteTextures(1, &m_RendererID);
}

void GlTexture1D::Bind(uint32_t unit) const
{
    glBindTextureUnit(unit, m_RendererID);
}

void GlTexture1D::SetData(const void* texels)
{
    TightUnpackAlignment alignment;
    glTextureSubImage1D(m_RendererID, 0, 0, static_cast<GLsizei>(m_Specification.Width),
                        m_Specification.DataFormat, m_Specification.Type, texels);
}

} // namespace Engine::OpenGL

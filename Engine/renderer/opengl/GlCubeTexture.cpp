#include "Engine/renderer/opengl/GlCubeTexture.h"

#include <array>
#include <vector>

#include <glad/gl.h>

#include "Engine/core/Log.h"
#include "Engine/core/StartupReport.h"
#include "Engine/renderer/opengl/ImageFile.h"

namespace Engine::OpenGL {

namespace {

// The face's pixels with three or four channels: alpha dropped, or made
// opaque.
std::vector<unsigned char> WithChannels(const ImageFile& face, uint32_t channels)
{
    const size_t pixelCount = size_t(face.Width) * face.Height;
    std::vector<unsigned char> pixels(pixelCount * channels, 255);
    const unsigned char* from = face.Pixels.get();
    for (size_t p = 0; p < pixelCount; ++p)
        for (uint32_t c = 0; c < 3; ++c)
            pixels[p * channels + c] = from[p * face.Channels + c];
    return pixels;
}

} // namespace

GlCubeTexture::GlCubeTexture(const std::string& name, const std::vector<std::string>& facePaths)
    : m_Name(name), m_Paths(facePaths)
{
    Load();
}

GlCubeTexture::~GlCubeTexture()
{
    glDeleteTextures(1, &m_RendererID);
}

void GlCubeTexture::Bind(uint32_t unit) const
{
    glBindTextureUnit(unit, m_RendererID);
}

void GlCubeTexture::Load()
{
    if (m_RendererID != 0)
        glDeleteTextures(1, &m_RendererID);
    glGenTextures(1, &m_RendererID);
    glBindTexture(GL_TEXTURE_CUBE_MAP, m_RendererID);

    if (m_Paths.size() != FaceCount)
        ENGINE_WARN("Cube map '{0}' has {1} face files instead of {2}", m_Name, m_Paths.size(), FaceCount);

    // Every face must match in size and format or the cube map is incomplete
    // and samples black, so all faces are read before any is uploaded.
    std::array<ImageFile, FaceCount> faces;
    for (size_t i = 0; i < FaceCount && i < m_Paths.size(); ++i) {
        ENGINE_TRACE("Loading texture file {} ...", m_Paths[i]);
        std::string error;
        faces[i] = ImageFile::Load(m_Paths[i], error);
        if (!faces[i].Pixels) {
            ENGINE_WARN("Could not load cube map face '{0}': {1}", m_Paths[i], error);
            StartupReport::NotRead(m_Paths[i]);
        }
    }

    // The size most faces share wins (the earliest on a tie), so one odd
    // face is the one replaced, wherever it stands. Channels do not count: a
    // face with or without alpha (a grey one arrives as RGBA) is converted.
    auto sameShape = [](const ImageFile& a, const ImageFile& b) {
        return a.Width == b.Width && a.Height == b.Height;
    };
    const ImageFile* reference = nullptr;
    size_t referenceVotes = 0;
    for (const ImageFile& face : faces) {
        if (!face.Pixels)
            continue;
        size_t votes = 0;
        for (const ImageFile& other : faces)
            votes += other.Pixels && sameShape(face, other) ? 1 : 0;
        if (votes > referenceVotes) {
            reference = &face;
            referenceVotes = votes;
        }
    }

    // Of the faces of that size, the channel count most have (the earliest on
    // a tie) is the cube map's; the others are converted to it.
    const ImageFile* formatOf = reference;
    size_t formatVotes = 0;
    for (const ImageFile& face : faces) {
        if (!face.Pixels || !sameShape(face, *reference))
            continue;
        size_t votes = 0;
        for (const ImageFile& other : faces)
            votes += other.Pixels && sameShape(face, other) && other.Channels == face.Channels ? 1 : 0;
        if (votes > formatVotes) {
            formatOf = &face;
            formatVotes = votes;
        }
    }

    m_Width = reference ? reference->Width : 1;
    m_Height = reference ? reference->Height : 1;
    m_InternalFormat = formatOf ? formatOf->InternalFormat() : GL_RGBA8;
    m_DataFormat = formatOf ? formatOf->DataFormat() : GL_RGBA;
    const uint32_t channels = formatOf ? formatOf->Channels : 4;
    const std::vector<unsigned char> placeholder(size_t(m_Width) * m_Height * channels, 255);

    TightUnpackAlignment alignment;
    for (size_t i = 0; i < FaceCount; ++i) {
        ImageFile& face = faces[i];
        if (face.Pixels && !sameShape(face, *reference)) {
            ENGINE_WARN("Cube map face '{0}' is {1} x {2}, unlike the others ({3} x {4}); it is left blank", m_Paths[i],
                        face.Width, face.Height, m_Width, m_Height);
            StartupReport::ReadInPart(m_Paths[i]);
            face.Pixels.reset();
        }
        std::vector<unsigned char> converted;
        if (face.Pixels && face.Channels != channels)
            converted = WithChannels(face, channels);
        const unsigned char* pixels = converted.empty() ? face.Pixels.get() : converted.data();
        glTexImage2D(GL_TEXTURE_CUBE_MAP_POSITIVE_X + static_cast<GLenum>(i), 0,
                     static_cast<GLint>(m_InternalFormat), static_cast<GLsizei>(m_Width),
                     static_cast<GLsizei>(m_Height), 0, m_DataFormat, GL_UNSIGNED_BYTE,
                     pixels ? pixels : placeholder.data());
    }

    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_R, GL_CLAMP_TO_EDGE);
    // Whether everything the game reads at start was read is said once, by
    // the start-up report; this line only closes the cube map's own loading.
    ENGINE_TRACE("Cube map '{0}' loaded", m_Name);
}

} // namespace Engine::OpenGL

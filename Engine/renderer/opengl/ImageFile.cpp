#include "Engine/renderer/opengl/ImageFile.h"

#include <glad/gl.h>
#include <stb_image.h>

namespace Engine::OpenGL {

uint32_t ImageFile::InternalFormat() const
{
    return Channels == 3 ? GL_RGB8 : GL_RGBA8;
}

uint32_t ImageFile::DataFormat() const
{
    return Channels == 3 ? GL_RGB : GL_RGBA;
}

ImageFile ImageFile::Load(const std::string& path, std::string& error)
{
    ImageFile image;
    stbi_set_flip_vertically_on_load(1);

    int width = 0, height = 0, fileChannels = 0;
    if (!stbi_info(path.c_str(), &width, &height, &fileChannels)) {
        const char* reason = stbi_failure_reason();
        error = reason ? reason : "unknown error";
        return image;
    }
    int channels = fileChannels == 3 ? 3 : 4;
    unsigned char* pixels = stbi_load(path.c_str(), &width, &height, &fileChannels, channels);
    if (!pixels) {
        const char* reason = stbi_failure_reason();
        error = reason ? reason : "unknown error";
        return image;
    }
    image.Width = static_cast<uint32_t>(width);
    image.Height = static_cast<uint32_t>(height);
    image.Channels = static_cast<uint32_t>(channels);
    image.Pixels = {pixels, stbi_image_free};
    return image;
}

TightUnpackAlignment::TightUnpackAlignment()
{
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &m_Previous);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
}

TightUnpackAlignment::~TightUnpackAlignment()
{
    glPixelStorei(GL_UNPACK_ALIGNMENT, m_Previous);
}

} // namespace Engine::OpenGL

#include "Engine/renderer/opengl/ImageFile.h"

#include <algorithm>
#include <climits>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <glad/gl.h>
#include <stb_image.h>

#include "Engine/renderer/opengl/JpegTables.h"

namespace Engine::OpenGL {

namespace {

// The largest texture side OpenGL 4.5 must take, and a bound on the pixels of
// one picture (256 MB decoded): a broken header of a few bytes may claim far
// more, which would be decoded for seconds before the upload refused it.
constexpr int MaxSide = 16384;
constexpr long long MaxPixels = 64ll * 1024 * 1024;

// stb_image gives up on some broken files (a 16-bit PNG whose pixel data is
// short, for one) without a reason of its own; the log still says something.
std::string FailureReason()
{
    const char* reason = stbi_failure_reason();
    return reason && *reason ? reason : "its pixels could not be decoded";
}

} // namespace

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
    std::error_code ignored;
    std::ifstream file(path, std::ios::binary);
    if (!file || std::filesystem::is_directory(path, ignored)) {
        error = "can't fopen";
        return image;
    }
    std::vector<stbi_uc> bytes;
    try {
        bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    } catch (const std::exception& failure) {
        error = failure.what();
        return image;
    }
    if (!JpegHuffmanTablesFit(bytes.data(), bytes.size())) {
        error = "a JPEG Huffman table with more than 256 codes";
        return image;
    }
    const int size = static_cast<int>(std::min<std::size_t>(bytes.size(), INT_MAX));
    stbi_set_flip_vertically_on_load(1);

    int width = 0, height = 0, fileChannels = 0;
    if (!stbi_info_from_memory(bytes.data(), size, &width, &height, &fileChannels)) {
        error = FailureReason();
        return image;
    }
    // stb_image converts the channels of a 16-bit PNM as if it were 8-bit
    // and writes past its buffer.
    const bool pnm = bytes.size() > 1 && bytes[0] == 'P' && (bytes[1] == '5' || bytes[1] == '6');
    if (pnm && stbi_is_16_bit_from_memory(bytes.data(), size)) {
        error = "a PNM picture of 16 bits a channel, which is not read";
        return image;
    }
    if (width > MaxSide || height > MaxSide || static_cast<long long>(width) * height > MaxPixels) {
        error = "it claims " + std::to_string(width) + " x " + std::to_string(height) +
                " pixels, more than a texture takes";
        return image;
    }
    int channels = fileChannels == 3 ? 3 : 4;
    unsigned char* pixels = stbi_load_from_memory(bytes.data(), size, &width, &height, &fileChannels, channels);
    if (!pixels) {
        error = FailureReason();
        return image;
    }
    // stb_image lets a PNM header of no rows through.
    if (width <= 0 || height <= 0) {
        stbi_image_free(pixels);
        error = "it has no pixels (" + std::to_string(width) + " x " + std::to_string(height) + ")";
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

#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace Engine::OpenGL {

// An image file decoded for upload: flipped vertically (the file's first row
// is the texture's bottom row), three channels when the file has three and
// four otherwise, so one- and two-channel images arrive as RGBA.
struct ImageFile {
    uint32_t Width = 0;
    uint32_t Height = 0;
    uint32_t Channels = 0;
    std::unique_ptr<unsigned char, void (*)(void*)> Pixels{nullptr, nullptr};

    uint32_t InternalFormat() const; // GL_RGB8 or GL_RGBA8
    uint32_t DataFormat() const;     // GL_RGB or GL_RGBA

    // Empty Pixels when the file cannot be read; then error holds the reason.
    static ImageFile Load(const std::string& path, std::string& error);
};

// Client pixel rows are tightly packed; OpenGL's default row alignment of 4
// would shear an RGB image whose rows are not a multiple of 4 bytes and read
// past its end. Holds GL_UNPACK_ALIGNMENT at 1 for its lifetime.
class TightUnpackAlignment {
public:
    TightUnpackAlignment();
    ~TightUnpackAlignment();

    TightUnpackAlignment(const TightUnpackAlignment&) = delete;
    TightUnpackAlignment& operator=(const TightUnpackAlignment&) = delete;

private:
    int m_Previous = 4;
};

} // namespace Engine::OpenGL

#pragma once

#include <cstdint>

#include <glm/vec4.hpp>

namespace Engine {

// How a 2-D texture is stored and sampled. OpenGL enums are kept as plain
// numbers so that this header needs no OpenGL header.
struct TextureSpecification {
    uint32_t Width = 0;
    uint32_t Height = 0;
    uint32_t InternalFormat = 0;      // set by the maker, or by loading an image
    uint32_t DataFormat = 0;          // set by the maker, or by loading an image
    uint32_t Type = 0x1401;           // GL_UNSIGNED_BYTE
    uint32_t WrapS = 0x2901;          // GL_REPEAT
    uint32_t WrapT = 0x2901;          // GL_REPEAT
    glm::vec4 BorderColor{0.0f};      // used only when a wrap mode is GL_CLAMP_TO_BORDER
    uint32_t MinFilter = 0x2601;      // GL_LINEAR
    uint32_t MagFilter = 0x2601;      // GL_LINEAR
    uint32_t ComparisonMode = 0;      // non-zero: compare depth with the reference value
    bool GenerateMipmaps = true;
};

// A 1-D texture (the particle systems' random values).
struct Texture1DSpecification {
    uint32_t Width = 0;
    uint32_t InternalFormat = 0;
    uint32_t DataFormat = 0;
    uint32_t Type = 0;
    uint32_t WrapS = 0x2901;          // GL_REPEAT
    uint32_t MinFilter = 0x2600;      // GL_NEAREST
    uint32_t MagFilter = 0x2600;      // GL_NEAREST
};

} // namespace Engine

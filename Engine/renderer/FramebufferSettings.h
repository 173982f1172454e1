#pragma once

#include <cstdint>
#include <string>

#include <glm/vec4.hpp>

namespace Engine {

// One attachment of a framebuffer. OpenGL enums are plain numbers; fields
// without a stated default start at zero and are set by whoever enables it.
struct AttachmentSettings {
    bool Enabled = false;
    bool AddToLibrary = false;    // register the texture in the 2-D texture library under Name
    std::string Name;             // empty: "ColorAttachment", "ColorAttachment1" or "DepthAttachment"
    uint32_t InternalFormat = 0;
    uint32_t DataFormat = 0;
    uint32_t Type = 0;
    uint32_t WrapS = 0x2901;      // GL_REPEAT
    uint32_t WrapT = 0x2901;      // GL_REPEAT
    glm::vec4 BorderColor{0.0f};
    uint32_t MinFilter = 0x2600;  // GL_NEAREST
    uint32_t MagFilter = 0x2600;  // GL_NEAREST
    uint32_t ComparisonMode = 0;  // non-zero: depth comparison on
};

struct FramebufferSettings {
    uint32_t Width = 0;
    uint32_t Height = 0;
    AttachmentSettings ColorAttachment0;
    AttachmentSettings ColorAttachment1;
    AttachmentSettings DepthAttachment;
};

} // namespace Engine

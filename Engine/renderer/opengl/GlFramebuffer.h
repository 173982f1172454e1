#pragma once

#include <cstdint>
#include <memory>

#include "Engine/renderer/FramebufferSettings.h"
#include "Engine/renderer/opengl/GlTexture2D.h"

namespace Engine::OpenGL {

// An off-screen render target with up to two colour attachments and a depth
// attachment, each a 2-D texture. Attachments flagged for the library are
// registered there by name (TextureLibraryHook) and replaced on every resize,
// under the same names.
class GlFramebuffer {
public:
    explicit GlFramebuffer(const FramebufferSettings& settings);
    virtual ~GlFramebuffer();

    GlFramebuffer(const GlFramebuffer&) = delete;
    GlFramebuffer& operator=(const GlFramebuffer&) = delete;

    // Binds for drawing and reading and sets the viewport to the size.
    virtual void Bind();
    // Binds the window's framebuffer; the viewport is left for the next user.
    virtual void Unbind();
    // Remakes the attachments at the new size. A side outside 1..8000 is
    // refused with a warning and changes nothing.
    virtual void Resize(uint32_t width, uint32_t height);

    // Colour attachment 1 for index 1, colour attachment 0 for any other.
    virtual std::shared_ptr<GlTexture2D> GetColorAttachment(int index = 0) const;
    virtual std::shared_ptr<GlTexture2D> GetDepthAttachment() const;
    virtual const FramebufferSettings& GetSpecification() const { return m_Settings; }

    // Creates the framebuffer and its attachments from the settings.
    void Rebuild();
    // Deletes the framebuffer and lets go of its attachments (a texture still
    // held elsewhere, such as by the library, lives on there).
    void Release();

    uint32_t GetRendererID() const { return m_RendererID; }

    static constexpr uint32_t MaxSize = 8000;

private:
    std::shared_ptr<GlTexture2D> MakeAttachment(const AttachmentSettings& attachment,
                                                const char* defaultName) const;
    // For messages: the name of its first attachment that has one, or empty.
    std::string Name() const;

    uint32_t m_RendererID = 0;
    std::shared_ptr<GlTexture2D> m_ColorAttachment0;
    std::shared_ptr<GlTexture2D> m_ColorAttachment1;
    std::shared_ptr<GlTexture2D> m_DepthAttachment;
    FramebufferSettings m_Settings;
};

} // namespace Engine::OpenGL

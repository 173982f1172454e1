/*
 * Builds an off-screen framebuffer from its stored settings and builds it anew whenever the size
 * changes. The constructor and Resize both go through Rebuild, which releases the old objects,
 * makes a texture for each enabled attachment and checks the result. An incomplete framebuffer is
 * reported but kept, so callers get no error from it. Textures are shared: a pointer fetched
 * before a resize still refers to the old texture and has to be fetched again.
 */
#include "Engine/renderer/opengl/GlFramebuffer.h"

#include <string>

#include <glad/gl.h>

#include "Engine/core/Log.h"
#include "Engine/core/StartupReport.h"
#include "Engine/renderer/TextureLibraryHook.h"

namespace Engine::OpenGL {

namespace {

// What glCheckFramebufferStatus's answer means.
std::string IncompletenessInWords(GLenum status)
{
    switch (status) {
    case GL_FRAMEBUFFER_INCOMPLETE_ATTACHMENT:
        return "an attachment cannot be drawn into (a texture too large for the driver or its memory, or of a "
               "format that cannot be drawn into)";
    case GL_FRAMEBUFFER_INCOMPLETE_MISSING_ATTACHMENT: return "it has no attachment";
    case GL_FRAMEBUFFER_INCOMPLETE_DRAW_BUFFER: return "a colour output it draws to has no attachment";
    case GL_FRAMEBUFFER_INCOMPLETE_READ_BUFFER: return "the colour buffer it reads from has no attachment";
    case GL_FRAMEBUFFER_UNSUPPORTED: return "the driver does not take this combination of attachment formats";
    case GL_FRAMEBUFFER_INCOMPLETE_MULTISAMPLE: return "its attachments differ in their number of samples";
    case GL_FRAMEBUFFER_INCOMPLETE_LAYER_TARGETS: return "its attachments differ in their layers";
    case GL_FRAMEBUFFER_UNDEFINED: return "there is no frame buffer";
    // Zero is not a status but the sign that the check itself raised an error.
    case 0: return "the driver could not check it (an OpenGL error, perhaps out of memory)";
    default: return "the driver gives no reason of a known kind";
    }
}

} // namespace

GlFramebuffer::GlFramebuffer(const FramebufferSettings& settings) : m_Settings(settings)
{
    Rebuild();
}

GlFramebuffer::~GlFramebuffer()
{
    // The ID is 0 if Release was already called from outside, and then nothing is left to delete.
    if (m_RendererID != 0)
        Release();
}

void GlFramebuffer::Bind()
{
    glBindFramebuffer(GL_FRAMEBUFFER, m_RendererID);
    // The viewport is context state, not part of the framebuffer object, so each bind has to set
    // it again.
    glViewport(0, 0, static_cast<GLsizei>(m_Settings.Width), static_cast<GLsizei>(m_Settings.Height));
}

void GlFramebuffer::Unbind()
{
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void GlFramebuffer::Resize(uint32_t width, uint32_t height)
{
    // The sizes are unsigned, so a negative number converted by the caller arrives as a huge one
    // and is refused too. A minimised window's 0 x 0 also ends here, and the old attachments stay
    // in use.
    if (width < 1 || height < 1 || width > MaxSize || height > MaxSize) {
        ENGINE_WARN("Attempted to resize frame buffer to {0}, {1}", width, height);
        return;
    }
    m_Settings.Width = width;
    m_Settings.Height = height;

    // The new attachments replace the old ones in the library under the same
    // names, in place: taken out and put back, they would move in the
    // library's order, and the editor's list with it.
    Rebuild();
}

// The pointer is null when that attachment is not enabled or after Release.
std::shared_ptr<GlTexture2D> GlFramebuffer::GetColorAttachment(int index) const
{
    return index == 1 ? m_ColorAttachment1 : m_ColorAttachment0;
}

std::shared_ptr<GlTexture2D> GlFramebuffer::GetDepthAttachment() const
{
    return m_DepthAttachment;
}

// The size comes from the framebuffer, not from the attachment's settings, so all attachments
// match. The default name is used only when the settings give none.
std::shared_ptr<GlTexture2D> GlFramebuffer::MakeAttachment(const AttachmentSettings& attachment,
                                                           const char* defaultName) const
{
    TextureSpecification spec;
    spec.Width = m_Settings.Width;
    spec.Height = m_Settings.Height;
    spec.InternalFormat = attachment.InternalFormat;
    spec.DataFormat = attachment.DataFormat;
    spec.Type = attachment.Type;
    spec.WrapS = attachment.WrapS;
    spec.WrapT = attachment.WrapT;
    spec.BorderColor = attachment.BorderColor;
    spec.MinFilter = attachment.MinFilter;
    spec.MagFilter = attachment.MagFilter;
    spec.ComparisonMode = attachment.ComparisonMode;
    // Rendering fills level 0 alone, so mipmaps made here would not follow what is drawn later.
    spec.GenerateMipmaps = false;

    auto texture = std::make_shared<GlTexture2D>(attachment.Name.empty() ? defaultName : attachment.Name,
                                                 spec);
    if (attachment.AddToLibrary)
        TextureLibraryHook::Add(texture);
    return texture;
}

void GlFramebuffer::Rebuild()
{
    // On the first build the ID is still 0 and there is nothing to release.
    if (m_RendererID != 0)
        Release();
    glCreateFramebuffers(1, &m_RendererID);
    // The attachment and draw buffer calls below act on the framebuffer bound here.
    glBindFramebuffer(GL_FRAMEBUFFER, m_RendererID);

    if (m_Settings.ColorAttachment0.Enabled) {
        m_ColorAttachment0 = MakeAttachment(m_Settings.ColorAttachment0, "ColorAttachment");
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D,
                               m_ColorAttachment0->GetRendererID(), 0);
    } else {
        // A depth-only target draws and reads no colour.
        glDrawBuffer(GL_NONE);
        // Both settings are stored in the framebuffer object, so a rebuilt one needs them again.
        glReadBuffer(GL_NONE);
    }

    if (m_Settings.ColorAttachment1.Enabled) {
        m_ColorAttachment1 = MakeAttachment(m_Settings.ColorAttachment1, "ColorAttachment1");
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT1, GL_TEXTURE_2D,
                               m_ColorAttachment1->GetRendererID(), 0);
        // A new framebuffer draws to colour attachment 0 alone. This list sends fragment output 0
        // to attachment 0 and output 1 to attachment 1; without it output 1 would be lost.
        const GLenum buffers[] = {GL_COLOR_ATTACHMENT0, GL_COLOR_ATTACHMENT1};
        glDrawBuffers(2, buffers);
    }

    if (m_Settings.DepthAttachment.Enabled) {
        m_DepthAttachment = MakeAttachment(m_Settings.DepthAttachment, "DepthAttachment");
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D,
                               m_DepthAttachment->GetRendererID(), 0);
    }

    // This has to come after the last attachment is in place and while the framebuffer is still
    // bound.
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        // Drawn into, it shows nothing: a black world at that size.
        const std::string name = Name();
        // With the name "Scene" at 800 x 600 this gives "frame buffer 'Scene' (800 x 600)";
        // without a name, "frame buffer (800 x 600)".
        const std::string what = "frame buffer " + (name.empty() ? std::string() : "'" + name + "' ") + "(" +
                                 std::to_string(m_Settings.Width) + " x " + std::to_string(m_Settings.Height) + ")";
        ENGINE_WARN("The {0} is not complete, so nothing drawn into it shows: {1} (status 0x{2:X})", what,
                    IncompletenessInWords(status), status);
        StartupReport::ReadInPart(what);
    }

    // The window's framebuffer is left bound, whatever was bound before, so a caller that resizes
    // in the middle of drawing has to call Bind again.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Default names are not written back to the settings, so a framebuffer that has only those counts
// as nameless.
std::string GlFramebuffer::Name() const
{
    for (const AttachmentSettings* attachment :
         {&m_Settings.ColorAttachment0, &m_Settings.ColorAttachment1, &m_Settings.DepthAttachment})
        if (attachment->Enabled && !attachment->Name.empty())
            return attachment->Name;
    return {};
}

void GlFramebuffer::Release()
{
    glDeleteFramebuffers(1, &m_RendererID);
    // The zero tells Rebuild and the destructor that nothing is left to delete. Until the next
    // Rebuild, Bind would select the window's framebuffer.
    m_RendererID = 0;
    m_ColorAttachment0.reset();
    m_ColorAttachment1.reset();
    m_DepthAttachment.reset();
}

} // namespace Engine::OpenGL

/*
 * Exercises GlFramebuffer against a live OpenGL context: creating attachments, registering them by
 * name, resizing, binding, and reporting an incomplete target. The framebuffer tests fill a
 * FramebufferSettings through the fixture's helpers, construct the framebuffer, then compare its
 * getters, the GL state or the captured log with expected values. Attachments marked for the
 * library arrive through TextureLibraryHook in one file-wide map, which the fixture empties before
 * and after each test. A LogCapture has to exist before the construction or resize whose warnings
 * it checks. The last test uses no fixture and reads default field values only.
 */
#include <map>

#include <glad/gl.h>

#include "Engine/core/StartupReport.h"
#include "Engine/library/Texture2DLibrary.h"
#include "Engine/renderer/RenderCalls.h"
#include "Engine/renderer/TextureLibraryHook.h"
#include "Engine/renderer/opengl/GlFramebuffer.h"
#include "Engine/renderer/opengl/GlShader.h"
#include "GlTestHelpers.h"
#include "support/GlContext.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

using namespace Engine;
using namespace Engine::OpenGL;
using RendererTests::ReadTexture;

namespace {

// Stands in for the 2-D texture library.
std::map<std::string, std::shared_ptr<GlTexture2D>> s_Library;

class FramebufferTest : public TestSupport::GlContextTest {
protected:
    void SetUp() override
    {
        GlContextTest::SetUp();
        s_Library.clear();
        // Adding assigns by name, so a later texture with the same name replaces the earlier one.
        // Removing also goes by name alone and drops whichever texture holds the entry at that
        // moment.
        TextureLibraryHook::Connect(
            [](const std::shared_ptr<GlTexture2D>& texture) { s_Library[texture->GetName()] = texture; },
            [](const std::string& name) { s_Library.erase(name); });
    }
    void TearDown() override
    {
        // The program's own library takes the registrations again, as it does
        // from its start, for the tests after this one.
        TextureLibraryHook::Connect(&Texture2DLibrary::Add, &Texture2DLibrary::Remove);
        // The map shares ownership of its textures, so it lets go of them before the base
        // fixture's teardown rather than after it.
        s_Library.clear();
        GlContextTest::TearDown();
    }

    // Registers by default, unlike Depth, so a test that counts library entries sees depth
    // textures only where it asks for them. Eight bits per channel let a read-back be compared
    // byte for byte.
    static AttachmentSettings Color(const std::string& name, bool addToLibrary = true)
    {
        AttachmentSettings attachment;
        attachment.Enabled = true;
        attachment.AddToLibrary = addToLibrary;
        attachment.Name = name;
        attachment.InternalFormat = GL_RGBA8;
        attachment.DataFormat = GL_RGBA;
        attachment.Type = GL_UNSIGNED_BYTE;
        return attachment;
    }

    // All three format fields describe depth data, so the same settings placed in a colour slot
    // give a target that cannot be complete.
    static AttachmentSettings Depth(const std::string& name, bool addToLibrary = false)
    {
        AttachmentSettings attachment;
        attachment.Enabled = true;
        attachment.AddToLibrary = addToLibrary;
        attachment.Name = name;
        attachment.InternalFormat = GL_DEPTH_COMPONENT;
        attachment.DataFormat = GL_DEPTH_COMPONENT;
        attachment.Type = GL_FLOAT;
        return attachment;
    }

    // Attachments stay disabled, as they are by default; a test enables one by assigning the
    // result of Color or Depth.
    static FramebufferSettings Settings(uint32_t width, uint32_t height)
    {
        FramebufferSettings settings;
        settings.Width = width;
        settings.Height = height;
        return settings;
    }

    static GLint FramebufferParameter(uint32_t framebuffer, GLenum parameter)
    {
        GLint value = 0;
        glGetNamedFramebufferParameteriv(framebuffer, parameter, &value);
        return value;
    }
};

} // namespace

TEST_F(FramebufferTest, ResizeAcceptsOneToEightThousand)
{
    FramebufferSettings settings = Settings(16, 8);
    // One small colour attachment keeps the 8000 x 8000 case cheap.
    settings.ColorAttachment0 = Color("Target", false);
    // One byte per texel makes the largest case about 64 million bytes, where GL_RGBA8 would need
    // 256 million.
    settings.ColorAttachment0.InternalFormat = GL_R8;
    settings.ColorAttachment0.DataFormat = GL_RED;
    GlFramebuffer framebuffer(settings);

    struct Case {
        uint32_t width, height;
        bool accepted;
    };
    const Case cases[] = {
        {8001, 600, false}, {0, 600, false}, {600, 0, false}, {600, 8001, false},
        {1, 1, true},       {8000, 8000, true}, {24, 12, true},
    };
    // The last accepted size, which a refused resize has to leave in place. The four refused cases
    // come first and are checked against 16 x 8; after {1, 1} the expectation becomes 1 x 1, and
    // so on.
    uint32_t width = 16, height = 8;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        TestSupport::LogCapture log;
        const uint32_t before = framebuffer.GetRendererID();
        // Holding this reference keeps the old texture alive across the resize, so a new one
        // cannot reuse its address and make the inequality check below fail by chance.
        auto attachment = framebuffer.GetColorAttachment();
        framebuffer.Resize(c.width, c.height);
        if (c.accepted) {
            width = c.width;
            height = c.height;
            EXPECT_TRUE(log.Warnings().empty());
            EXPECT_NE(framebuffer.GetColorAttachment(), attachment);
        } else {
            // Comparing the whole list demands exactly one warning with this wording, not merely
            // one among several.
            EXPECT_EQ(log.Warnings(),
                      std::vector<std::string>{"Attempted to resize frame buffer to " + std::to_string(c.width) +
                                               ", " + std::to_string(c.height)});
            EXPECT_EQ(framebuffer.GetRendererID(), before);
            EXPECT_EQ(framebuffer.GetColorAttachment(), attachment);
        }
        EXPECT_EQ(framebuffer.GetSpecification().Width, width);
        EXPECT_EQ(framebuffer.GetSpecification().Height, height);
        EXPECT_EQ(framebuffer.GetColorAttachment()->GetSpecification().Width, width);
        EXPECT_EQ(framebuffer.GetColorAttachment()->GetSpecification().Height, height);
    }
}

TEST_F(FramebufferTest, LibraryEntriesFollowTheResize)
{
    FramebufferSettings settings = Settings(8, 8);
    settings.ColorAttachment0 = Color("HDR0");
    settings.ColorAttachment1 = Color("HDR1");
    settings.DepthAttachment = Depth("");
    GlFramebuffer framebuffer(settings);

    // The size is checked before any lookup because operator[] inserts a null entry for an absent
    // name, which would change the count. The depth texture is not registered, hence two.
    ASSERT_EQ(s_Library.size(), 2u);
    EXPECT_EQ(s_Library["HDR0"], framebuffer.GetColorAttachment(0));
    EXPECT_EQ(s_Library["HDR1"], framebuffer.GetColorAttachment(1));
    // With two colour attachments, index 2 is out of range and yields the first one instead of
    // null.
    EXPECT_EQ(framebuffer.GetColorAttachment(2), framebuffer.GetColorAttachment(0));
    EXPECT_EQ(framebuffer.GetDepthAttachment()->GetName(), "DepthAttachment");
    EXPECT_TRUE(framebuffer.GetDepthAttachment()->IsFromSpecification());

    // A weak pointer is needed here: a shared one would itself keep the old texture alive, and
    // expired() could not become true.
    std::weak_ptr<GlTexture2D> old = s_Library["HDR0"];
    framebuffer.Resize(20, 10);
    EXPECT_TRUE(old.expired()) << "the old attachment is gone from the library";
    ASSERT_EQ(s_Library.size(), 2u);
    EXPECT_EQ(s_Library["HDR0"], framebuffer.GetColorAttachment(0));
    EXPECT_EQ(s_Library["HDR0"]->GetSpecification().Width, 20u);
    EXPECT_EQ(s_Library["HDR1"]->GetSpecification().Height, 10u);
    EXPECT_FALSE(s_Library["HDR1"]->GetSpecification().GenerateMipmaps);

    // Two framebuffers registering under one name share the entry.
    FramebufferSettings unnamed = Settings(4, 4);
    unnamed.ColorAttachment0 = Color("");
    GlFramebuffer first(unnamed);
    GlFramebuffer second(unnamed);
    EXPECT_EQ(s_Library["ColorAttachment"], second.GetColorAttachment());
    // The latest registration holds the shared name. Constructing second took the entry from
    // first, and this resize registers a new texture of first, which takes it back.
    first.Resize(5, 5);
    EXPECT_EQ(s_Library["ColorAttachment"], first.GetColorAttachment());
}

TEST_F(FramebufferTest, BothColorOutputsAreWritten)
{
    TestSupport::TempDir dir;
    auto path = dir.Write("two.glsl", std::string(RendererTests::PositionVertexStage) + R"(#type fragment
#version 450 core
layout(location = 0) out vec4 o_Color;
layout(location = 1) out vec4 o_Bright;
void main() { o_Color = vec4(1.0, 0.0, 0.0, 1.0); o_Bright = vec4(0.0, 0.0, 1.0, 1.0); }
)");
    // The shader is compiled before the log capture starts, so the check for no warnings covers
    // the framebuffer's construction alone.
    GlShader shader("Two", path.string());
    FramebufferSettings settings = Settings(4, 4);
    settings.ColorAttachment0 = Color("A", false);
    settings.ColorAttachment1 = Color("B", false);
    settings.DepthAttachment = Depth("D");
    TestSupport::LogCapture log;
    GlFramebuffer framebuffer(settings);
    EXPECT_TRUE(log.Warnings().empty()) << "complete";

    framebuffer.Bind();
    // A texel the quad misses would read back as four zeros, which matches neither red nor blue.
    // Two different output colours also expose swapped attachments or an output that is not
    // enabled.
    RenderCalls::SetClearColor({0, 0, 0, 0});
    RenderCalls::Clear();
    shader.Bind();
    RendererTests::Quad().Draw();
    framebuffer.Unbind();

    const std::vector<uint8_t> red = {255, 0, 0, 255}, blue = {0, 0, 255, 255};
    std::vector<uint8_t> allRed, allBlue;
    // Sixteen texels of four bytes give 64 expected bytes for each 4 x 4 attachment.
    for (int i = 0; i < 16; ++i) {
        allRed.insert(allRed.end(), red.begin(), red.end());
        allBlue.insert(allBlue.end(), blue.begin(), blue.end());
    }
    EXPECT_EQ(ReadTexture(framebuffer.GetColorAttachment(0)->GetRendererID(), GL_RGBA, 4, 4), allRed);
    EXPECT_EQ(ReadTexture(framebuffer.GetColorAttachment(1)->GetRendererID(), GL_RGBA, 4, 4), allBlue);
}

TEST_F(FramebufferTest, BindSetsTheViewportAndUnbindLeavesIt)
{
    // Unequal sides make a swapped width and height visible in the viewport.
    FramebufferSettings settings = Settings(12, 7);
    settings.ColorAttachment0 = Color("C", false);
    GlFramebuffer framebuffer(settings);

    framebuffer.Bind();
    GLint bound = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    EXPECT_EQ(static_cast<uint32_t>(bound), framebuffer.GetRendererID());
    std::array<GLint, 4> viewport{};
    glGetIntegerv(GL_VIEWPORT, viewport.data());
    EXPECT_EQ(viewport, (std::array<GLint, 4>{0, 0, 12, 7}));

    framebuffer.Unbind();
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    EXPECT_EQ(bound, 0);
    // The viewport still has the framebuffer's size after unbinding, so code that draws to the
    // window next must set its own.
    glGetIntegerv(GL_VIEWPORT, viewport.data());
    EXPECT_EQ(viewport, (std::array<GLint, 4>{0, 0, 12, 7}));
}

TEST_F(FramebufferTest, DepthOnlyTargetHasNoColorBuffers)
{
    FramebufferSettings settings = Settings(16, 16);
    settings.DepthAttachment = Depth("ShadowMap", true);
    // The border colour takes effect only with a clamp-to-border wrap mode, where lookups outside
    // the texture return it.
    settings.DepthAttachment.WrapS = settings.DepthAttachment.WrapT = GL_CLAMP_TO_BORDER;
    settings.DepthAttachment.BorderColor = glm::vec4(1.0f);
    settings.DepthAttachment.MinFilter = settings.DepthAttachment.MagFilter = GL_LINEAR;
    settings.DepthAttachment.ComparisonMode = GL_COMPARE_REF_TO_TEXTURE;
    TestSupport::LogCapture log;
    GlFramebuffer framebuffer(settings);

    EXPECT_TRUE(log.Warnings().empty()) << "complete";
    EXPECT_EQ(framebuffer.GetColorAttachment(), nullptr);
    EXPECT_EQ(s_Library["ShadowMap"], framebuffer.GetDepthAttachment());
    // The draw and read buffer queries below answer for the bound framebuffer, so it has to be
    // bound first.
    framebuffer.Bind();
    // GL_NONE is zero, so starting at -1 keeps a query that writes nothing from passing.
    GLint buffer = -1;
    glGetIntegerv(GL_DRAW_BUFFER, &buffer);
    EXPECT_EQ(buffer, GL_NONE);
    glGetIntegerv(GL_READ_BUFFER, &buffer);
    EXPECT_EQ(buffer, GL_NONE);
    framebuffer.Unbind();

    uint32_t depth = framebuffer.GetDepthAttachment()->GetRendererID();
    GLint mode = 0;
    glGetTextureParameteriv(depth, GL_TEXTURE_COMPARE_MODE, &mode);
    EXPECT_EQ(mode, GL_COMPARE_REF_TO_TEXTURE);
    glm::vec4 border(0.0f);
    glGetTextureParameterfv(depth, GL_TEXTURE_BORDER_COLOR, &border.x);
    EXPECT_EQ(border, glm::vec4(1.0f));
}

// Construction finishes even without attachments: the problem is logged as a warning and both
// getters return null, which callers have to expect.
TEST_F(FramebufferTest, IncompleteFramebufferIsReported)
{
    TestSupport::LogCapture log;
    GlFramebuffer framebuffer(Settings(8, 8)); // no attachment at all
    EXPECT_TRUE(RendererTests::AnyContains(log.Warnings(), "is not complete"));
    EXPECT_EQ(framebuffer.GetColorAttachment(), nullptr);
    EXPECT_EQ(framebuffer.GetDepthAttachment(), nullptr);
}

// What the driver's status means, in words, and the start-up summary counts
// the target as read in part: a black picture is never left unexplained.
TEST_F(FramebufferTest, AnIncompleteFramebufferSaysWhyAndIsListedByTheStartupReport)
{
    struct Row {
        const char* what;
        FramebufferSettings settings;
        // The target's description, used both inside the warning and as the startup report's
        // entry, so the two must agree. An attachment's name appears in quotes when there is one;
        // otherwise only the size is given.
        std::string listed;
        std::string words;
    };
    FramebufferSettings depthAsColour = Settings(8, 6);
    depthAsColour.ColorAttachment0 = Depth("Odd target");
    const Row rows[] = {
        {"no attachment", Settings(8, 8), "frame buffer (8 x 8)",
         "it has no attachment (status 0x8CD7)"},
        {"a depth texture as its colour", depthAsColour, "frame buffer 'Odd target' (8 x 6)",
         "an attachment cannot be drawn into (a texture too large for the driver or its memory, or of a format that "
         "cannot be drawn into) (status 0x8CD6)"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // Starting the report afresh for each row leaves just that row's target in the list
        // compared below.
        Engine::StartupReport::Begin();
        TestSupport::LogCapture log;
        GlFramebuffer framebuffer(row.settings);
        EXPECT_TRUE(RendererTests::AnyContains(log.Warnings(), "The " + row.listed + " is not complete, so nothing "
                                                               "drawn into it shows: " + row.words))
            << log.Text();
        EXPECT_EQ(Engine::StartupReport::PartlyRead(), std::vector<std::string>{row.listed});
    }
    // Clears the last row's entry so that it does not carry over into later tests.
    Engine::StartupReport::Begin();
}

TEST(AttachmentSettingsTest, FieldsWithoutADefaultStartAtZero)
{
    // Declared without braces on purpose: the zeros must come from the struct's own initialisers,
    // since plain members without them would hold indeterminate values.
    AttachmentSettings attachment;
    EXPECT_FALSE(attachment.Enabled);
    EXPECT_FALSE(attachment.AddToLibrary);
    EXPECT_EQ(attachment.InternalFormat, 0u);
    EXPECT_EQ(attachment.DataFormat, 0u);
    EXPECT_EQ(attachment.Type, 0u);
    EXPECT_EQ(attachment.BorderColor, glm::vec4(0.0f));
    EXPECT_EQ(attachment.ComparisonMode, 0u);
    // Wrap mode and filter are the exceptions, with usable nonzero defaults.
    EXPECT_EQ(attachment.WrapS, static_cast<uint32_t>(GL_REPEAT));
    EXPECT_EQ(attachment.MinFilter, static_cast<uint32_t>(GL_NEAREST));
    EXPECT_EQ(FramebufferSettings{}.Width, 0u);
}

/*
 * Checks the texture library against a live OpenGL context: its fallback texture, the render
 * targets that framebuffers register in it, and the reading of texture entries from YAML. The
 * library's state is static and shared by the tests, so the fixture empties it after each one.
 * Small helpers supply a real image file and a framebuffer whose colour attachment enters the
 * library by itself. The tests then compare names, specifications and texels with what was put in.
 */
#include <algorithm>
#include <array>

#include <glad/gl.h>
#include <gtest/gtest.h>
#include <stb/stb_image_write.h>

#include "Engine/library/Texture2DLibrary.h"
#include "Engine/renderer/opengl/GlFramebuffer.h"
#include "support/GlContext.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace {

class Texture2DLibraryTest : public TestSupport::GlContextTest {
protected:
    void TearDown() override
    {
        // Emptied before the base class tears down its part, since deleting textures needs a
        // current OpenGL context.
        Texture2DLibrary::Clear();
        GlContextTest::TearDown();
    }

    std::string Image() const
    {
        const std::string path = (m_Dir.Path() / "image.png").string();
        // Two by two RGB pixels: a row takes 2 * 3 = 6 bytes, the stride passed below. Later tests
        // rely on the width of 2 and on the three channels.
        const unsigned char pixels[3 * 4] = {10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110, 120};
        stbi_write_png(path.c_str(), 2, 2, 3, pixels, 6);
        return path;
    }

    static std::unique_ptr<Engine::OpenGL::GlFramebuffer> RenderTarget(const std::string& name)
    {
        Engine::FramebufferSettings settings;
        settings.Width = settings.Height = 4;
        settings.ColorAttachment0.Enabled = true;
        // This is what puts the attachment into the library under Name; the tests never add it
        // themselves.
        settings.ColorAttachment0.AddToLibrary = true;
        settings.ColorAttachment0.Name = name;
        settings.ColorAttachment0.InternalFormat = GL_RGBA16F;
        settings.ColorAttachment0.DataFormat = GL_RGBA;
        settings.ColorAttachment0.Type = GL_FLOAT;
        return std::make_unique<Engine::OpenGL::GlFramebuffer>(settings);
    }

    TestSupport::TempDir m_Dir;
};

TEST_F(Texture2DLibraryTest, DefaultIsOneOpaqueWhiteTexelMadeFromASpecification)
{
    Texture2DLibrary::Init();
    // Nothing is held under this name, so Get falls back to the default texture instead of
    // returning null.
    const auto texture = Texture2DLibrary::Get("Not held");
    ASSERT_EQ(texture, Texture2DLibrary::s_DefaultTexture);
    EXPECT_EQ(texture->GetName(), "DefaultTexture");
    EXPECT_TRUE(texture->IsFromSpecification());
    const Engine::TextureSpecification& s = texture->GetSpecification();
    EXPECT_EQ(std::make_tuple(s.Width, s.Height, s.InternalFormat, s.DataFormat, s.Type),
              std::make_tuple(1u, 1u, uint32_t(GL_RGBA8), uint32_t(GL_RGBA), uint32_t(GL_UNSIGNED_BYTE)));
    // Starts as zeros, so a read that fails cannot look like opaque white. One RGBA texel of
    // unsigned bytes fills exactly the 4 bytes allowed.
    std::array<uint8_t, 4> texel{};
    glGetTextureImage(texture->GetRendererID(), 0, GL_RGBA, GL_UNSIGNED_BYTE, 4, texel.data());
    EXPECT_EQ(texel, (std::array<uint8_t, 4>{255, 255, 255, 255}));
}

// Framebuffers register their attachments before the library reads its
// file; the file's entries join them, a resize replaces them, and a save
// leaves them out.
TEST_F(Texture2DLibraryTest, RenderTargetsRegisteredBeforeInitStayAndAreNeverSaved)
{
    // Has to be made before Init, as the test is about a target that is already registered when
    // the file is read.
    const auto framebuffer = RenderTarget("HDR");
    ASSERT_EQ(Texture2DLibrary::GetNames(), std::vector<std::string>{"HDR"});
    Texture2DLibrary::Init();
    // The shipped file's entries join the render target, which stays; they
    // are the game's data and are set aside for the rest of the test.
    std::vector<std::string> names = Texture2DLibrary::GetNames();
    // Exactly one: reading the file neither drops the render target nor adds it a second time.
    EXPECT_EQ(std::count(names.begin(), names.end(), "HDR"), 1);
    // Walks a copy of the names, so removing entries from the library does not disturb the loop.
    for (const std::string& name : names)
        if (name != "HDR")
            Texture2DLibrary::Remove(name);
    EXPECT_EQ(Texture2DLibrary::GetNames(), std::vector<std::string>{"HDR"});
    // Compares the texture object itself, not only its name: the library must hand out the
    // attachment the framebuffer draws into.
    EXPECT_EQ(Texture2DLibrary::Get("HDR"), framebuffer->GetColorAttachment(0));

    // The target was 4 wide, so a width of 8 under the same name proves that the entry now holds
    // the new attachment and not the old one.
    framebuffer->Resize(8, 6);
    EXPECT_EQ(Texture2DLibrary::GetNames(), std::vector<std::string>{"HDR"});
    EXPECT_EQ(Texture2DLibrary::Get("HDR")->GetSpecification().Width, 8u);

    Texture2DLibrary::Load("Wood", Image());
    const std::string path = (m_Dir.Path() / "textures.yaml").string();
    ASSERT_TRUE(Texture2DLibrary::Save(path));
    // The library holds HDR and Wood at this point, but only Wood goes into the file.
    EXPECT_EQ(YAML::LoadFile(path)["Textures"].size(), 1u);

    // Emptied by hand so that whatever is found afterwards came from the saved file; otherwise HDR
    // and Wood would still be there from before.
    Texture2DLibrary::s_Textures.clear();
    Texture2DLibrary::Deserialize(path);
    EXPECT_EQ(Texture2DLibrary::GetNames(), std::vector<std::string>{"Wood"});
    EXPECT_FALSE(Texture2DLibrary::Get("Wood")->IsFromSpecification());
    EXPECT_EQ(Texture2DLibrary::Get("Wood")->GetSpecification().Width, 2u);
}

TEST_F(Texture2DLibraryTest, SpecificationValuesAreOptional)
{
    const std::string image = Image();
    // The same image four times, so the entries differ only in their specification: an empty map,
    // a key without a value, no key, and every value given. The first two count as present and
    // take the defaults.
    const auto file = m_Dir.Write(
        "t.yaml", "Textures:\n"
                  "  - {Texture: Empty, Path: " + image + ", Specification: {}}\n"
                  "  - {Texture: NullSpecification, Path: " + image + ", Specification: }\n"
                  "  - {Texture: NoSpecification, Path: " + image + "}\n"
                  "  - {Texture: Full, Path: " + image + ", Specification: {Wrap_S: 33069, Wrap_T: 33071, "
                  "Border: [0, 0, 0, 1], Min_Filter: 9728, Mag_Filter: 9728, ComparisonMode: 1, Mipmaps: false}}\n");
    TestSupport::LogCapture log;
    Texture2DLibrary::Deserialize(file.string());
    // Only the entry without a "Specification" block is skipped, and said so.
    EXPECT_EQ(log.Errors(), std::vector<std::string>{"Texture2DLibrary: " + file.string() +
                                                     ":4: entry 3 \"NoSpecification\" is skipped: the entry has no "
                                                     "\"Specification\""})
        << log.Text();

    std::vector<std::string> names = Texture2DLibrary::GetNames();
    // Sorted so that the check does not depend on the order in which the library lists its names.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"Empty", "Full", "NullSpecification"}));
    for (const char* name : {"Empty", "NullSpecification"}) {
        const Engine::TextureSpecification& s = Texture2DLibrary::Get(name)->GetSpecification();
        EXPECT_EQ(std::make_tuple(s.WrapS, s.WrapT, s.MinFilter, s.MagFilter, s.ComparisonMode, s.GenerateMipmaps),
                  std::make_tuple(uint32_t(GL_REPEAT), uint32_t(GL_REPEAT), uint32_t(GL_LINEAR), uint32_t(GL_LINEAR),
                                  0u, true))
            << name;
        EXPECT_EQ(s.BorderColor, glm::vec4(0.0f)) << name;
        EXPECT_EQ(s.Type, uint32_t(GL_UNSIGNED_BYTE)) << name;
        // The file names no format, so RGB8 can only come from the three channels of the PNG.
        EXPECT_EQ(s.InternalFormat, uint32_t(GL_RGB8)) << name << ": formats come from the image";
    }
    // Every value here differs from the default checked above, so a key that was ignored would
    // show. The two wrap values also differ from each other, which would reveal a swap.
    const Engine::TextureSpecification& full = Texture2DLibrary::Get("Full")->GetSpecification();
    EXPECT_EQ(std::make_tuple(full.WrapS, full.WrapT, full.MinFilter, full.MagFilter, full.ComparisonMode,
                              full.GenerateMipmaps),
              std::make_tuple(33069u, 33071u, 9728u, 9728u, 1u, false));
    EXPECT_EQ(full.BorderColor, glm::vec4(0, 0, 0, 1));
}

} // namespace

// What the texture inspector does beyond the shared frame: sampling edits
// that reload the texture, read-only attachments and the preview.
#include <string>
#include <utility>
#include <vector>

#include <glad/gl.h>
#include <gtest/gtest.h>

#include "Engine/editor/Texture2DLibraryPanel.h"
#include "Engine/library/Texture2DLibrary.h"
#include "Engine/renderer/Renderer.h"
#include "LibraryPanelFixture.h"

using EditorTests::LibraryPanelTest;
using Engine::OpenGL::GlTexture2D;

namespace {

class TextureInspectorTest : public LibraryPanelTest {
protected:
    // Expects the texture not to be selected yet, since a click on a selected entry clears the
    // selection. Comparing with the library's own object also catches a click that chose another
    // entry.
    void ShowTexture(const std::string& name)
    {
        Show([this] { m_Panel->OnImGuiDraw(); }, "Texture Library (2D)", "Texture");
        m_Ui.Click(m_Ui.Row(name, "Texture Library (2D)").Center());
        ASSERT_EQ(m_Panel->GetSelection(), Texture2DLibrary::Get(name));
    }

    void TearDown() override
    {
        // Released before the base tears down; the callback given to Show uses m_Panel and must
        // not run again after this.
        m_Panel.reset();
        LibraryPanelTest::TearDown();
    }

    std::unique_ptr<Texture2DLibraryPanel> m_Panel = std::make_unique<Texture2DLibraryPanel>();
};

// Reads the state of the texture object by its ID, without binding it, so the test sees what
// OpenGL accepted rather than what the specification asks for. A failed query leaves the result at
// 0.
GLint Parameter(const GlTexture2D& texture, GLenum name)
{
    GLint value = 0;
    glGetTextureParameteriv(texture.GetRendererID(), name, &value);
    return value;
}

// How many of the last frame's draw commands sample that texture.
int DrawsOf(const GlTexture2D& texture)
{
    // The ID takes the form in which ImGui's draw commands carry an OpenGL texture: the number
    // widened to pointer size, then cast.
    const ImTextureID id = reinterpret_cast<ImTextureID>(static_cast<uintptr_t>(texture.GetRendererID()));
    int count = 0;
    // Null before the first rendered frame, in which case the count is 0. Commands are counted,
    // not images: ImGui can merge neighbouring images of the same texture into one command.
    const ImDrawData* data = ImGui::GetDrawData();
    for (int list = 0; data && list < data->CmdListsCount; ++list) {
        for (const ImDrawCmd& command : data->CmdLists[list]->CmdBuffer)
            count += command.TextureId == id;
    }
    return count;
}

} // namespace

TEST_F(TextureInspectorTest, ListsTheLibraryInItsOwnOrder)
{
    Show([this] { m_Panel->OnImGuiDraw(); }, "Texture Library (2D)", "Texture");
    // Compares whole sequences, so a missing, doubled or misplaced name fails as well.
    EXPECT_EQ(Listed("Texture Library (2D)"), Texture2DLibrary::GetNames());
}

TEST_F(TextureInspectorTest, SamplingEditsGoIntoTheTexturesSettingsAndReloadIt)
{
    const std::string name = "ArenaFloor";
    ShowTexture(name);
    auto texture = m_Panel->GetSelection();
    EXPECT_EQ(m_Ui.Row("Size").Value, "256 x 256");
    EXPECT_EQ(m_Ui.Row("Path").Value, "assets/textures/arena_floor.png");

    // A reload creates a new OpenGL texture, so a changed ID is the sign that an edit took effect;
    // the GlTexture2D object itself stays the same.
    uint32_t before = texture->GetRendererID();
    Pick("Wrap_S", "GL_CLAMP_TO_EDGE");
    EXPECT_EQ(texture->GetSpecification().WrapS, static_cast<uint32_t>(GL_CLAMP_TO_EDGE));
    EXPECT_NE(texture->GetRendererID(), before) << "read again from its file";
    EXPECT_EQ(Parameter(*texture, GL_TEXTURE_WRAP_S), GL_CLAMP_TO_EDGE);
    EXPECT_EQ(m_Ui.Row("Wrap_S").Value, "GL_CLAMP_TO_EDGE");

    Pick("Wrap_T", "GL_CLAMP_TO_BORDER");
    // 33069 is the value of GL_CLAMP_TO_BORDER. The row shows it as a number, but the setting is
    // stored and reaches OpenGL like the others.
    EXPECT_EQ(texture->GetSpecification().WrapT, 33069u);
    EXPECT_EQ(m_Ui.Row("Wrap_T").Value, "Not specified! (33069)");
    EXPECT_EQ(Parameter(*texture, GL_TEXTURE_WRAP_T), GL_CLAMP_TO_BORDER);

    Pick("Min Filter", "GL_NEAREST");
    EXPECT_EQ(Parameter(*texture, GL_TEXTURE_MIN_FILTER), GL_NEAREST);

    // Stored as chosen, though OpenGL refuses it for magnification.
    Pick("Mag Filter", "GL_LINEAR_MIPMAP_LINEAR");
    EXPECT_EQ(texture->GetSpecification().MagFilter, static_cast<uint32_t>(GL_LINEAR_MIPMAP_LINEAR));
    // GL_LINEAR is the value a new texture object starts with; the refused call leaves it in
    // place.
    EXPECT_EQ(Parameter(*texture, GL_TEXTURE_MAG_FILTER), GL_LINEAR);
    // The refused filter leaves an error flag behind, and glGetError clears one flag a call, so
    // the loop runs until none is left for later checks to find.
    while (glGetError() != GL_NO_ERROR) {
    }

    // Read again because the edits above have each replaced the texture; the ID from the start
    // would differ even if this edit reloaded nothing.
    before = texture->GetRendererID();
    Pick("Mipmaps", "false");
    EXPECT_FALSE(texture->GetSpecification().GenerateMipmaps);
    EXPECT_NE(texture->GetRendererID(), before);
    // The library still holds the very object selected at the start, so the reloads happened in
    // place and pointers to it stay valid.
    EXPECT_EQ(Texture2DLibrary::Get(name), texture);
}

TEST_F(TextureInspectorTest, AFramebufferAttachmentShowsItsValuesReadOnly)
{
    const std::string name = "PingPong_1";
    ShowTexture(name);
    struct Expected {
        const char* Label;
        std::string Value;
    };
    const Expected rows[] = {
        {"Name", name},
        {"Size", std::to_string(Width) + " x " + std::to_string(Height)},
        {"Internalformat", "GL_RGBA16F"},
        {"Wrap_S", "GL_CLAMP_TO_EDGE"},
        {"Border", "[0, 0, 0, 0]"},
        {"Min Filter", "GL_LINEAR"},
        {"Mipmaps", "false"},
        {"ComparisonMode", "GL_FALSE"},
    };
    for (const Expected& row : rows)
        EXPECT_EQ(m_Ui.Row(row.Label, "Texture").Value, row.Value) << row.Label;
    // Kind tells plain text from an editable control, which the values compared above cannot do.
    for (const char* label : {"Name", "Wrap_S", "Wrap_T", "Min Filter", "Mag Filter", "Mipmaps"})
        EXPECT_EQ(m_Ui.Row(label, "Texture").Kind, EditorUI::RowKind::Text) << label;
    // An attachment is made from a specification, not read from an image, so it has no file to
    // show.
    EXPECT_EQ(m_Ui.FindRow("Path"), nullptr);
    EXPECT_EQ(DrawsOf(*m_Panel->GetSelection()), 1) << "the preview";
}

// A resize replaces the framebuffers' attachments in the library: the list
// keeps its order, and a chosen attachment stays chosen, shown at its new size.
TEST_F(TextureInspectorTest, AResizeKeepsTheListsOrderAndTheChosenAttachmentShowsItsNewSize)
{
    // In the game the framebuffers register their attachments before the
    // library file is read: the image textures come after them.
    for (const std::string& name : Texture2DLibrary::GetNames()) {
        const auto texture = Texture2DLibrary::Get(name);
        // Taking out each image texture and adding it again moves it to the end, while the
        // attachments keep their places: image A, attachment 1, image B becomes attachment 1, A,
        // B. The local pointer keeps the texture alive between the two calls.
        if (!texture->IsFromSpecification()) {
            Texture2DLibrary::Remove(name);
            Texture2DLibrary::Add(texture);
        }
    }
    ShowTexture("PingPong_1");
    const std::vector<std::string> first = Listed("Texture Library (2D)");
    // The last pair brings the renderer back to the fixture's own size.
    const std::pair<uint32_t, uint32_t> sizes[] = {{96u, 40u}, {Width + 8u, Height + 4u}, {Width, Height}};
    for (const auto& [width, height] : sizes) {
        const std::string size = std::to_string(width) + " x " + std::to_string(height);
        Engine::Renderer::OnWindowResize(width, height);
        m_Ui.Frame(2);
        EXPECT_EQ(Listed("Texture Library (2D)"), first) << size;
        EXPECT_EQ(m_Ui.Row("Size", "Texture").Value, size);
        EXPECT_EQ(m_Ui.Row("PingPong_1", "Texture Library (2D)").Value, "selected") << size;
        // Get is asked afresh after each resize, so this compares with the replacement; a panel
        // still holding the old attachment would fail.
        EXPECT_EQ(m_Panel->GetSelection(), Texture2DLibrary::Get("PingPong_1")) << size;
    }
}

// A framebuffer of size 0 (a minimised window) has attachments without pixels.
TEST_F(TextureInspectorTest, ATextureWithoutPixelsHasNoPreview)
{
    // Zero on both sides and on each side alone: a check of the width only would let 16 x 0
    // through to the preview.
    const std::pair<uint32_t, uint32_t> sizes[] = {{0, 0}, {0, 16}, {16, 0}};
    for (const auto& [width, height] : sizes) {
        Engine::TextureSpecification spec;
        spec.Width = width;
        spec.Height = height;
        spec.InternalFormat = GL_RGBA8;
        spec.DataFormat = GL_RGBA;
        spec.GenerateMipmaps = false;
        // The library name has no spaces, "0x16", while the Size row reads "0 x 16".
        Texture2DLibrary::Add(std::make_shared<GlTexture2D>(std::to_string(width) + "x" + std::to_string(height), spec));
    }
    Show([this] { m_Panel->OnImGuiDraw(); }, "Texture Library (2D)", "Texture");
    for (const auto& [width, height] : sizes) {
        const std::string name = std::to_string(width) + "x" + std::to_string(height);
        SCOPED_TRACE(name);
        m_Ui.Click(m_Ui.Row(name, "Texture Library (2D)").Center());
        ASSERT_EQ(m_Panel->GetSelection(), Texture2DLibrary::Get(name));
        EXPECT_EQ(m_Ui.Row("Size").Value, std::to_string(width) + " x " + std::to_string(height));
        EXPECT_NE(m_Ui.FindRow("Mipmaps", "Texture"), nullptr) << "the rows before the preview are all there";
        EXPECT_EQ(DrawsOf(*m_Panel->GetSelection()), 0);
        // The second click clears the selection, so the next size starts with nothing chosen.
        m_Ui.Click(m_Ui.Row(name, "Texture Library (2D)").Center());
    }
}

TEST_F(TextureInspectorTest, AddTextureReadsTheWoodFloorImage)
{
    Show([this] { m_Panel->OnImGuiDraw(); }, "Texture Library (2D)", "Texture");
    m_Ui.Click(m_Ui.Row("Add Texture").Center());
    auto texture = m_Panel->GetSelection();
    ASSERT_TRUE(texture);
    EXPECT_EQ(Texture2DLibrary::Get("New Texture"), texture);
    EXPECT_EQ(m_Ui.Row("Path").Value, "assets/textures/WoodFloor.jpg");
    EXPECT_EQ(m_Ui.Row("Size").Value, "512 x 512") << "the image, not the placeholder";
    // A JPEG has no alpha channel, so the loaded image gives three channels.
    EXPECT_EQ(m_Ui.Row("Format").Value, "GL_RGB");
}

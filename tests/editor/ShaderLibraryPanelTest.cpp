// What the shader editor does beyond the shared frame: rebuilding from the
// path, the failed-build row and the brightness of a rebuilt shader.
#include <filesystem>
#include <fstream>
#include <string>

#include <glad/gl.h>
#include <gtest/gtest.h>

#include "Engine/editor/ShaderLibraryPanel.h"
#include "Engine/library/ShaderLibrary.h"
#include "LibraryPanelFixture.h"
#include "support/ScriptedChooser.h"

using EditorTests::LibraryPanelTest;

namespace {

// u_Brightness has no initial value here, so only the library's setting gives it one.
const char* BrightShader = "#type vertex\n#version 450 core\nlayout(location = 0) in vec3 a_Position;\n"
                           "void main() { gl_Position = vec4(a_Position, 1.0); }\n"
                           "#type fragment\n#version 450 core\nlayout(location = 0) out vec4 o_Color;\n"
                           "uniform float u_Brightness;\n"
                           "void main() { o_Color = vec4(vec3(u_Brightness), 1.0); }\n";

// The vertex stage lacks the semicolon after its assignment, so it cannot compile, while the
// fragment stage is valid: the build fails in one known place.
const char* BrokenShader = "#type vertex\n#version 450 core\nvoid main() { gl_Position = vec4(0.0) }\n"
                           "#type fragment\n#version 450 core\nvoid main() {}\n";

// Asks OpenGL for the uniform's value in the program itself, not for a setting kept beside it. If
// the program has no such uniform, the location is -1, the query fails without writing, and the
// result stays -1.0.
float Brightness(const Engine::OpenGL::GlShader& shader)
{
    const GLuint program = shader.GetRendererID();
    float value = -1.0f;
    glGetUniformfv(program, glGetUniformLocation(program, "u_Brightness"), &value);
    return value;
}

class ShaderEditorTest : public LibraryPanelTest {
protected:
    // A failed ASSERT leaves only this helper, not the test that called it.
    void ShowShader(const std::string& name)
    {
        Show([this] { m_Panel->OnImGuiDraw(); }, "Shader Library", "Shader");
        m_Ui.Click(m_Ui.Row(name, "Shader Library").Center());
        ASSERT_TRUE(m_Panel->GetSelection());
    }

    void TearDown() override
    {
        // The callback given to Show dereferences m_Panel, so no frame may draw it after this
        // reset. Without the reset the panel would outlive the base's TearDown, because gtest
        // destroys the fixture's members later.
        m_Panel.reset();
        LibraryPanelTest::TearDown();
    }

    std::unique_ptr<ShaderLibraryPanel> m_Panel = std::make_unique<ShaderLibraryPanel>();
    TestSupport::ScriptedChooser m_Chooser;
};

} // namespace

TEST_F(ShaderEditorTest, AFailedBuildShowsTheErrorRowAndDotsAfterAFixRebuildsWithTheBrightness)
{
    const std::filesystem::path file = m_Assets.Path() / "assets" / "work.glsl";
    // The temporary stream closes at the end of the statement, so the text is on disk before Load
    // reads it.
    std::ofstream(file) << BrokenShader;
    auto shader = ShaderLibrary::Load("Work", "assets/work.glsl");
    // A program ID of 0 marks the failed build; the shader object exists all the same and can be
    // listed and selected.
    ASSERT_EQ(shader->GetRendererID(), 0u);
    ShowShader("Work");
    EXPECT_EQ(m_Ui.Row("Shader").Kind, EditorUI::RowKind::Heading);
    EXPECT_EQ(m_Ui.Row("Error", "Shader").Value, "Invalid shader!");

    std::ofstream(file, std::ios::trunc) << BrightShader;
    // Cancelling gives the panel no new path, so the rebuild below has to come from the path the
    // shader already has.
    m_Chooser.Cancel();
    m_Ui.Click(m_Ui.Row("Path").Part("...")->Center());
    EXPECT_EQ(m_Chooser.Calls(), 1);
    EXPECT_EQ(shader->GetFilepath(), "assets/work.glsl");
    ASSERT_NE(shader->GetRendererID(), 0u);
    EXPECT_EQ(m_Ui.FindRow("Error"), nullptr);
    // A newly linked program starts its uniforms at 0, so 1.0 can only have been set after the
    // rebuild.
    EXPECT_EQ(Brightness(*shader), 1.0f) << "a rebuilt shader gets the brightness as every library shader does";
}

TEST_F(ShaderEditorTest, OnlyDotsAppliesAPath)
{
    std::ofstream(m_Assets.Path() / "assets" / "bright.glsl") << BrightShader;
    auto shader = ShaderLibrary::Load("Bright", "assets/shaders/DefaultShader.glsl");
    ShowShader("Bright");
    // Kept to show that Enter builds nothing: the ID must be the same afterwards.
    const uint32_t program = shader->GetRendererID();

    // Typed and confirmed with Enter: the field shows it, the shader keeps its file.
    m_Ui.Click(m_Ui.Row("Path").Part("field")->Center());
    m_Ui.Type("x");
    m_Ui.TapKey(ImGuiKey_Enter);
    EXPECT_EQ(shader->GetFilepath(), "assets/shaders/DefaultShader.glsl");
    EXPECT_EQ(shader->GetRendererID(), program);

    m_Chooser.Choose((m_Assets.Path() / "assets" / "bright.glsl").string());
    m_Ui.Click(m_Ui.Row("Path").Part("...")->Center());
    // The chooser answers with the file's place under m_Assets, yet the shader keeps the path from
    // "assets/" on.
    EXPECT_EQ(shader->GetFilepath(), "assets/bright.glsl");
    EXPECT_EQ(m_Ui.Row("Path").Value, "assets/bright.glsl");
    EXPECT_NE(shader->GetRendererID(), 0u);
    EXPECT_EQ(Brightness(*shader), 1.0f);
}

TEST_F(ShaderEditorTest, AddShaderBuildsTheDefaultShaderFileAndRemoveDropsIt)
{
    Show([this] { m_Panel->OnImGuiDraw(); }, "Shader Library", "Shader");
    m_Ui.Click(m_Ui.Row("Add Shader").Center());
    auto shader = m_Panel->GetSelection();
    ASSERT_TRUE(shader);
    EXPECT_EQ(ShaderLibrary::Get("New Shader"), shader);
    EXPECT_EQ(shader->GetFilepath(), "assets/shaders/DefaultShader.glsl");
    EXPECT_NE(shader->GetRendererID(), 0u);
    EXPECT_EQ(m_Ui.FindRow("Error"), nullptr);

    m_Ui.Click(m_Ui.Row("Remove Shader").Center());
    // Looks in the map itself, because Get answers an unknown name with the default shader and
    // never shows that the entry is gone.
    EXPECT_EQ(ShaderLibrary::s_Shaders.count("New Shader"), 0u);
    EXPECT_EQ(m_Panel->GetSelection(), nullptr);
    EXPECT_EQ(ShaderLibrary::Get("New Shader"), ShaderLibrary::s_DefaultShader);
}

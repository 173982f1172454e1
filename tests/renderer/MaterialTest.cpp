/*
 * Checks how a material carries its lighting values, shader and textures to GL, by reading the GL
 * state back. The fixture brings up a context, a default shader and the default texture, and the
 * tests build materials from one common set of colours. Values set on a material are compared with
 * the contents of its uniform buffer, and a bind is judged by the current program, the uniform
 * binding point and the texture units. Shader and texture names go through the two static
 * libraries, so what a test has put there decides what a bind selects.
 */
#include <array>
#include <cstring>

#include <glad/gl.h>
#include <gtest/gtest.h>

#include "Engine/library/ShaderLibrary.h"
#include "Engine/library/Texture2DLibrary.h"
#include "Engine/renderer/Material.h"
#include "Engine/renderer/opengl/GlUniformBuffer.h"
#include "support/GlContext.h"
#include "support/TempDir.h"

using Engine::Material;
using Engine::MaterialProperties;

namespace {

// Both stages sit in one text, told apart by the #type lines. The program declares no uniform
// block and no sampler, which is enough because the tests look at what is bound and never draw.
const char* FlatShader = "#type vertex\n#version 450\nlayout(location = 0) in vec3 a_Position;\n"
                         "void main() { gl_Position = vec4(a_Position, 1.0); }\n"
                         "#type fragment\n#version 450\nlayout(location = 0) out vec4 o_Color;\n"
                         "void main() { o_Color = vec4(1.0); }\n";

// A GL context with the shader and texture libraries' defaults in place; the
// libraries are emptied before the context goes.
class MaterialTest : public TestSupport::GlContextTest {
protected:
    void SetUp() override
    {
        // The context has to come first, since the shader and the textures below are GL objects.
        GlContextTest::SetUp();
        m_ShaderPath = m_Dir.Write("flat.glsl", FlatShader).string();
        ShaderLibrary::s_DefaultShader = std::make_shared<Engine::OpenGL::GlShader>("DefaultShader", m_ShaderPath);
        // With an id of 0 the later program checks would prove nothing, because GL also reports 0
        // when no program is current.
        ASSERT_NE(ShaderLibrary::s_DefaultShader->GetRendererID(), 0u);
        Texture2DLibrary::Init();
    }

    void TearDown() override
    {
        ShaderLibrary::Clear();
        Texture2DLibrary::Clear();
        GlContextTest::TearDown();
    }

    // Reads the material's uniform buffer back as 12 floats, 48 bytes. GL writes BlockSize bytes
    // into the array, so the array must grow along with that constant.
    static std::array<float, 12> Block(const Material& material)
    {
        std::array<float, 12> block{};
        glGetNamedBufferSubData(material.GetUniformBuffer()->GetRendererID(), 0, Material::BlockSize, block.data());
        return block;
    }

    // Makes a texture without giving it any pixels, since the tests compare only ids. The caller
    // adds it to the library if a material is to find it by name.
    static std::shared_ptr<Engine::OpenGL::GlTexture2D> MakeTexture(const std::string& name)
    {
        Engine::TextureSpecification spec;
        spec.Width = 1;
        spec.Height = 1;
        spec.InternalFormat = GL_RGBA8;
        spec.DataFormat = GL_RGBA;
        return std::make_shared<Engine::OpenGL::GlTexture2D>(name, spec);
    }

    // The binding query answers for the active unit only, so this switches to the unit first and
    // leaves it active. The result is 0 if no texture is bound there.
    static GLint TextureOnUnit(int unit)
    {
        GLint texture = 0;
        glActiveTexture(GL_TEXTURE0 + unit);
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &texture);
        return texture;
    }

    static GLint CurrentProgram()
    {
        GLint program = 0;
        glGetIntegerv(GL_CURRENT_PROGRAM, &program);
        return program;
    }

    TestSupport::TempDir m_Dir;
    std::string m_ShaderPath;
};

// The nine colour values all differ, so a swapped colour or channel shows up in the block.
MaterialProperties Colours(const std::string& shader = "DefaultShader")
{
    return MaterialProperties("M", {0.1f, 0.2f, 0.3f}, {0.4f, 0.5f, 0.6f}, {0.7f, 0.8f, 0.9f}, 4.0f, shader);
}

TEST_F(MaterialTest, BlockHoldsTheFourLightingValuesInStd140Places)
{
    Material material(Colours());
    std::array<float, 12> block = Block(material);
    // In std140 a vec3 starts on a 16-byte boundary, so the colours begin at floats 0, 4 and 8.
    // Floats 3 and 7 are padding and stay unchecked. The shininess is a single float and fits
    // straight after the specular colour, at float 11, byte 44.
    EXPECT_EQ((std::array<float, 3>{block[0], block[1], block[2]}), (std::array<float, 3>{0.1f, 0.2f, 0.3f}));
    EXPECT_EQ((std::array<float, 3>{block[4], block[5], block[6]}), (std::array<float, 3>{0.4f, 0.5f, 0.6f}));
    EXPECT_EQ((std::array<float, 3>{block[8], block[9], block[10]}), (std::array<float, 3>{0.7f, 0.8f, 0.9f}));
    EXPECT_EQ(block[11], 4.0f);

    material.SetShininess(32.0f);
    const std::array<float, 12> after = Block(material);
    EXPECT_EQ(after[11], 32.0f);
    // These 12 bytes are the specular floats 8 to 10, the direct neighbours of the value just
    // written.
    EXPECT_EQ(std::memcmp(&after[8], &block[8], 12), 0) << "specular must not change";
    EXPECT_EQ(material.GetShininess(), 32.0f);

    material.SetAmbient({1, 0, 0});
    material.SetSpecular({0, 0, 1});
    block = Block(material);
    EXPECT_EQ(block[0], 1.0f);
    EXPECT_EQ(block[10], 1.0f);
    // Diffuse lies between the two colours just set, so a write that ran past its own place would
    // show here.
    EXPECT_EQ(block[4], 0.4f);
}

TEST_F(MaterialTest, MaterialsOfOneDescriptionHaveBlocksOfTheirOwn)
{
    // Both materials even have the same name, so a buffer shared by name or by equal values would
    // let the change to the second reach the first.
    Material first(Colours());
    Material second(Colours());
    EXPECT_NE(first.GetUniformBuffer()->GetRendererID(), second.GetUniformBuffer()->GetRendererID());
    second.SetDiffuse({1, 1, 1});
    EXPECT_EQ(Block(first)[4], 0.4f);
    EXPECT_EQ(Block(second)[4], 1.0f);
}

TEST_F(MaterialTest, BindSetsShaderBlockAndOnlyTheNamedUnits)
{
    const auto red = MakeTexture("Red");
    Texture2DLibrary::Add(red);
    const auto earlier = MakeTexture("Earlier");
    // Unit 1 is filled beforehand to show that a bind leaves alone the units the material does not
    // name.
    earlier->Bind(1);

    MaterialProperties properties = Colours();
    // Unit 3 names a texture the library does not hold, so the default texture is expected there.
    properties.Textures = {{0, "Red"}, {3, "NotInTheLibrary"}};
    Material material(properties);
    material.Bind();

    EXPECT_EQ(CurrentProgram(), static_cast<GLint>(ShaderLibrary::s_DefaultShader->GetRendererID()));
    GLint block = 0;
    glGetIntegeri_v(GL_UNIFORM_BUFFER_BINDING, Material::BindingPoint, &block);
    EXPECT_EQ(block, static_cast<GLint>(material.GetUniformBuffer()->GetRendererID()));
    EXPECT_EQ(TextureOnUnit(0), static_cast<GLint>(red->GetRendererID()));
    EXPECT_EQ(TextureOnUnit(3), static_cast<GLint>(Texture2DLibrary::s_DefaultTexture->GetRendererID()));
    EXPECT_EQ(TextureOnUnit(1), static_cast<GLint>(earlier->GetRendererID()));
    EXPECT_EQ(TextureOnUnit(2), 0);
}

TEST_F(MaterialTest, NamesAreResolvedAtEveryBind)
{
    MaterialProperties properties = Colours("Late");
    properties.Textures = {{2, "LateTexture"}};
    // Neither name is known at the first bind, so both defaults stand in. The same unchanged
    // material must then pick up the new objects at the second bind, which it could not do if it
    // kept the objects it found earlier.
    Material material(properties);

    material.Bind();
    EXPECT_EQ(CurrentProgram(), static_cast<GLint>(ShaderLibrary::s_DefaultShader->GetRendererID()));
    EXPECT_EQ(TextureOnUnit(2), static_cast<GLint>(Texture2DLibrary::s_DefaultTexture->GetRendererID()));

    const auto shader = ShaderLibrary::Load("Late", m_ShaderPath);
    const auto texture = MakeTexture("LateTexture");
    Texture2DLibrary::Add(texture);
    material.Bind();
    EXPECT_EQ(CurrentProgram(), static_cast<GLint>(shader->GetRendererID()));
    EXPECT_EQ(TextureOnUnit(2), static_cast<GLint>(texture->GetRendererID()));
}

TEST_F(MaterialTest, SetTextureReplacesOrAddsASlot)
{
    MaterialProperties properties = Colours();
    properties.Textures = {{0, "A"}, {2, "B"}};
    Material material(properties);

    // Slots are keyed by unit, so setting unit 2 again replaces its name, while unit 1 is new and
    // sorts between 0 and 2. Nothing is bound here, so the names need not exist in the library.
    material.SetTexture(2, "C");
    EXPECT_EQ(material.Textures, (std::map<uint16_t, std::string>{{0, "A"}, {2, "C"}}));
    material.SetTexture(1, "D");
    EXPECT_EQ(material.Textures, (std::map<uint16_t, std::string>{{0, "A"}, {1, "D"}, {2, "C"}}));
}

} // namespace

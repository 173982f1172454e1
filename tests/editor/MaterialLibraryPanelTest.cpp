// What the material editor does beyond the shared frame: texture slots, the
// shader and texture choices, the lighting values in the uniform block, and
// drags that move every shipped value smoothly.
#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include <glad/gl.h>
#include <gtest/gtest.h>

#include "Engine/editor/MaterialLibraryPanel.h"
#include "Engine/library/MaterialLibrary.h"
#include "Engine/library/ShaderLibrary.h"
#include "Engine/library/Texture2DLibrary.h"
#include "Engine/renderer/opengl/GlUniformBuffer.h"
#include "LibraryPanelFixture.h"

using EditorTests::LibraryPanelTest;
using Slots = std::map<uint16_t, std::string>;

namespace {

class MaterialEditorTest : public LibraryPanelTest {
protected:
    // Shows the editor of a material of that name, entered in the library.
    std::shared_ptr<Engine::Material> ShowMaterial(const std::string& name)
    {
        auto material = MaterialLibrary::Create(name);
        Show([this] { m_Panel->OnImGuiDraw(); }, "Material Library", "Material");
        m_Ui.Click(m_Ui.Row(name, "Material Library").Center());
        EXPECT_EQ(m_Panel->GetSelection(), material);
        return material;
    }

    void TearDown() override
    {
        m_Panel.reset();
        LibraryPanelTest::TearDown();
    }

    std::unique_ptr<MaterialLibraryPanel> m_Panel = std::make_unique<MaterialLibraryPanel>();
};

std::array<float, 12> Block(const Engine::Material& material)
{
    std::array<float, 12> block{};
    glGetNamedBufferSubData(material.GetUniformBuffer()->GetRendererID(), 0, Engine::Material::BlockSize,
                            block.data());
    return block;
}

} // namespace

TEST_F(MaterialEditorTest, AddAndRemoveTextureWorkOnTheSlotCount)
{
    struct Case {
        const char* Name;
        Slots Before;
        const char* Button;
        Slots After;
    };
    const Case cases[] = {
        {"add to none", {}, "Add Texture", {{0, "DefaultTexture"}}},
        {"add after slot 0", {{0, "ArenaWood"}}, "Add Texture", {{0, "ArenaWood"}, {1, "DefaultTexture"}}},
        {"remove the last", {{0, "ArenaWood"}, {1, "ArenaFloor"}}, "Remove Texture", {{0, "ArenaWood"}}},
        {"remove from none", {}, "Remove Texture", {}},
        // Slots 0 and 2: the count names slot 2, which exists, and slot 1, which does not.
        {"add over a gap", {{0, "ArenaWood"}, {2, "ArenaFloor"}}, "Add Texture",
         {{0, "ArenaWood"}, {2, "DefaultTexture"}}},
        {"remove over a gap", {{0, "ArenaWood"}, {2, "ArenaFloor"}}, "Remove Texture",
         {{0, "ArenaWood"}, {2, "ArenaFloor"}}},
    };
    auto material = ShowMaterial("Slotted");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        material->Textures = c.Before;
        m_Ui.Frame();
        for (const auto& [slot, texture] : c.Before)
            EXPECT_EQ(m_Ui.Row("Texture " + std::to_string(slot)).Value, texture);
        m_Ui.Click(m_Ui.Row("").Part(c.Button)->Center());
        EXPECT_EQ(material->Textures, c.After);
    }
}

TEST_F(MaterialEditorTest, ShaderAndTextureChoicesSetTheNames)
{
    auto material = ShowMaterial("Chosen");
    material->SetTexture(0, "DefaultTexture");
    m_Ui.Frame();
    const std::string shader = ShaderLibrary::GetNames().front();
    Pick("Shader", shader);
    EXPECT_EQ(material->ShaderName, shader);

    const std::string texture = Texture2DLibrary::GetNames().front();
    Pick("Texture 0", texture);
    EXPECT_EQ(material->Textures, (Slots{{0, texture}}));
}

TEST_F(MaterialEditorTest, ColoursAndShininessReachTheUniformBlock)
{
    auto material = ShowMaterial("Lit");
    m_Ui.Drag(m_Ui.Row("Diffuse").Part("Y")->Center(), {-60.0f, 0.0f});
    m_Ui.Drag(m_Ui.Row("Specular").Part("Z")->Center(), {80.0f, 0.0f});
    m_Ui.Drag(m_Ui.Row("Ambient").Part("X")->Center(), {-2000.0f, 0.0f});
    m_Ui.Drag(m_Ui.Row("Shininess").Center(), {50.0f, 0.0f});

    const glm::vec3 diffuse = material->GetDiffuse(), specular = material->GetSpecular();
    EXPECT_LT(diffuse.y, 0.8f);
    EXPECT_EQ(diffuse.x, 0.8f);
    EXPECT_GT(specular.z, 0.5f);
    EXPECT_EQ(material->GetAmbient().x, 0.0f) << "kept within 0 to 1";
    EXPECT_GT(material->GetShininess(), 1.0f);

    const auto block = Block(*material);
    EXPECT_EQ(block[0], 0.0f);      // Ambient at 0
    EXPECT_EQ(block[5], diffuse.y); // Diffuse at 16
    EXPECT_EQ(block[10], specular.z); // Specular at 32
    EXPECT_EQ(block[11], material->GetShininess()); // Shininess at 44
}

namespace {

// One value of the material editor: its row, the field of a three-float row
// ("" for the one-float shininess), the value and the row's drag speed.
struct LightingValue {
    const char* Row;
    const char* Field;
    float (*Get)(const Engine::Material&);
    float Speed;
};

const LightingValue LightingValues[] = {
    {"Ambient", "X", [](const Engine::Material& m) { return m.GetAmbient().x; }, 0.001f},
    {"Ambient", "Y", [](const Engine::Material& m) { return m.GetAmbient().y; }, 0.001f},
    {"Ambient", "Z", [](const Engine::Material& m) { return m.GetAmbient().z; }, 0.001f},
    {"Diffuse", "X", [](const Engine::Material& m) { return m.GetDiffuse().x; }, 0.001f},
    {"Diffuse", "Y", [](const Engine::Material& m) { return m.GetDiffuse().y; }, 0.001f},
    {"Diffuse", "Z", [](const Engine::Material& m) { return m.GetDiffuse().z; }, 0.001f},
    {"Specular", "X", [](const Engine::Material& m) { return m.GetSpecular().x; }, 0.001f},
    {"Specular", "Y", [](const Engine::Material& m) { return m.GetSpecular().y; }, 0.001f},
    {"Specular", "Z", [](const Engine::Material& m) { return m.GetSpecular().z; }, 0.001f},
    {"Shininess", "", [](const Engine::Material& m) { return m.GetShininess(); }, 0.1f},
};

} // namespace

// Touching a shipped value must not destroy it: dragged pixel by pixel, the
// first change is one step (the row's speed, or 0.01 as the rows show two
// decimals), never a jump into the row's range.
TEST_F(MaterialEditorTest, EveryShippedValueMovesByOneStepWhenDragged)
{
    Show([this] { m_Panel->OnImGuiDraw(); }, "Material Library", "Material");
    std::vector<std::shared_ptr<Engine::Material>> shipped;
    for (const auto& [name, material] : MaterialLibrary::s_Materials)
        shipped.push_back(material);
    ASSERT_GE(shipped.size(), 10u) << "the shipped library is read";

    for (const auto& material : shipped) {
        SCOPED_TRACE(material->Name);
        m_Ui.Click(m_Ui.Row(material->Name, "Material Library").Center());
        ASSERT_EQ(m_Panel->GetSelection(), material);
        for (const LightingValue& value : LightingValues) {
            for (const float direction : {1.0f, -1.0f}) {
                SCOPED_TRACE(std::string(value.Row) + " " + value.Field + (direction > 0 ? " up" : " down"));
                const EditorUI::ProbedRow row = m_Ui.Row(value.Row, "Material");
                const ImVec2 at = *value.Field ? row.Part(value.Field)->Center() : row.Center();
                const float before = value.Get(*material);
                // Down past ImGui's drag threshold first, which moves nothing
                // along the row, then one pixel at a time along it.
                m_Ui.MoveMouse(at);
                m_Ui.Frame();
                m_Ui.PressMouse();
                m_Ui.Frame();
                m_Ui.MoveMouse(ImVec2(at.x, at.y + 6.0f));
                m_Ui.Frame();
                for (int pixel = 1; pixel <= 12 && value.Get(*material) == before; ++pixel) {
                    m_Ui.MoveMouse(ImVec2(at.x + direction * static_cast<float>(pixel), at.y + 6.0f));
                    m_Ui.Frame();
                }
                m_Ui.ReleaseMouse();
                m_Ui.Frame();
                EXPECT_LE(std::fabs(value.Get(*material) - before), std::max(value.Speed, 0.01f) * 1.001f)
                    << "from " << before << " to " << value.Get(*material);
            }
        }
    }
}

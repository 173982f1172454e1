// A torch's light edited in the inspector, judged by the lit floor beneath it:
// the flicker's colour leads the light for good, while the light's own colour
// holds only until the flicker's period ends.
#include <memory>
#include <string>

#include <glm/glm.hpp>
#include <gtest/gtest.h>

#include "Engine/editor/SceneHierarchyPanel.h"
#include "Engine/physics/PhysicsAPI.h"
#include "Engine/renderer/ParticleSystem.h"
#include "Engine/renderer/RenderCalls.h"
#include "Engine/renderer/ShadowMap.h"
#include "Engine/scene/Scene.h"
#include "editor/GameComponentSections.h"
#include "scripts/PointLightFlickerScript.h"
#include "scripts/ScriptBinding.h"
#include "support/ImGuiHarness.h"
#include "support/SceneRendererFixture.h"

using namespace Engine;
using namespace Engine::Component::Core;
using namespace Engine::Component::Renderer;
using TestSupport::ImGuiHarness;

namespace {

constexpr glm::vec3 Ember(1.0f, 0.55f, 0.2f);

class TorchColourTest : public RendererTests::SceneRendererFixture {
protected:
    void SetUp() override
    {
        SceneRendererFixture::SetUp();
        if (HasFatalFailure())
            return;

        // No sun: the floor shows the torch's light alone.
        Entity floor = m_Scene->CreateEntity("Floor");
        auto& slab = floor.GetComponent<TransformComponent>();
        slab.Translation = {0.0f, -0.1f, 0.0f};
        slab.Scale = {10.0f, 0.2f, 10.0f};
        floor.AddComponent<MeshComponent>("Cube");
        floor.AddComponent<MaterialComponent>("ArenaFloor");

        // The start scene's flame, without the variations that make each
        // period differ.
        m_Flame = m_Scene->CreateEntity("Flame");
        m_Flame.GetComponent<TransformComponent>().Translation = {0.0f, 1.0f, 0.0f};
        m_Flame.AddComponent<PointLightComponent>(Ember, 1.0f, 0.3f, 0.15f);
        auto& flicker = m_Flame.AddComponent<PointLightFlickerComponent>();
        flicker.Color = Ember;
        flicker.Duration = 0.4f;
        flicker.DurationVariation = 0.0f;
        flicker.Intensity = 1.0f;
        flicker.IntensityVariation = 0.0f;
        BindScript<PointLightFlickerScript>(m_Flame, "PointLightFlickerComponent");

        Entity eye = m_Scene->CreateEntity("Eye");
        auto& look = eye.GetComponent<TransformComponent>();
        look.Translation = {0.0f, 3.0f, 0.0f};
        look.Rotation = {-1.5707963f, 0.0f, 0.0f};
        eye.AddComponent<CameraComponent>();
        m_Scene->SetMainCamera(eye.GetEntityId());

        m_Panel = std::make_unique<SceneHierarchyPanel>([] {}, [] {}, [] {});
        InstallGameComponentSections(*m_Panel);
        m_Panel->SetScene(m_Scene);
        m_Panel->SetSelection(m_Flame);
        m_Ui.SetContent([this] { m_Panel->OnImGuiDraw(); }, ImGuiHarness::ContentWindow::None);
    }

    void TearDown() override
    {
        m_Panel.reset();
        SceneRendererFixture::TearDown();
    }

    // The floor under the flame as the camera sees it (HDR, before tone mapping).
    glm::vec3 Floor()
    {
        RenderCalls::SetClearColor({0.0f, 0.0f, 0.0f, 1.0f});
        RenderCalls::Clear();
        m_Scene->OnRender();
        const auto pixel = ReadFloatPixel(*Renderer::GetHDRFramebuffer(), 0, Width / 2, Height / 2);
        return {pixel[0], pixel[1], pixel[2]};
    }

    void Step(float seconds)
    {
        for (float t = 0.0f; t < seconds; t += 0.017f)
            m_Scene->OnUpdate(0.017f);
    }

    // Drags the blue field of the "Color" row that follows the section
    // titled `section` (opened first) to the right.
    void DragBlueOf(const std::string& section)
    {
        m_Ui.Frame();
        if (m_Ui.Row(section).Value == "closed")
            m_Ui.Click(m_Ui.Row(section).Center());
        const auto& rows = m_Ui.Rows();
        bool inSection = false;
        for (const EditorUI::ProbedRow& row : rows) {
            inSection = inSection || row.Label == section;
            if (inSection && row.Label == "Color") {
                ASSERT_NE(row.Part("Z"), nullptr);
                m_Ui.Drag(row.Part("Z")->Center(), {40.0f, 0.0f});
                return;
            }
        }
        FAIL() << "no Color row after " << section << ": " << m_Ui.Labels();
    }

    ImGuiHarness m_Ui;
    Entity m_Flame;
    std::unique_ptr<SceneHierarchyPanel> m_Panel;
};

} // namespace

TEST_F(TorchColourTest, TheFlickersColourChangesTheLitFloorForGoodTheLightsOwnUntilThePeriodEnds)
{
    Step(0.1f);
    const glm::vec3 ember = Floor();
    ASSERT_GT(ember.r, 0.05f) << "the torch lights the floor";
    ASSERT_GT(ember.r, 2.0f * ember.b) << "in its ember colour";

    // The light's own colour: seen at once, then the flicker's period ends
    // and puts its colour back.
    DragBlueOf("Point Light");
    ASSERT_GT(m_Flame.GetComponent<PointLightComponent>().Color.b, 1.0f);
    EXPECT_GT(Floor().b, 3.0f * ember.b) << "the dragged light";
    Step(0.5f);
    EXPECT_NEAR(Floor().b, ember.b, 0.05f * ember.b + 1e-4f) << "the flicker's colour again";

    // The flicker's colour: the light takes it at the next period and keeps it.
    DragBlueOf("PointLightFlicker");
    ASSERT_GT(m_Flame.GetComponent<PointLightFlickerComponent>().Color.b, 1.0f);
    Step(0.5f);
    const glm::vec3 blue = Floor();
    EXPECT_GT(blue.b, 3.0f * ember.b);
    EXPECT_NEAR(blue.r, ember.r, 0.05f * ember.r) << "red and green as they were";
    Step(1.0f);
    EXPECT_NEAR(Floor().b, blue.b, 0.02f * blue.b) << "and it stays";
}

// What the inspector's additions do to the running scene: a mesh and a
// dynamic convex body added through the "Add Comp." list make a body that
// falls under gravity at the next fixed steps.
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "Engine/editor/SceneHierarchyPanel.h"
#include "Engine/library/MeshLibrary.h"
#include "Engine/physics/PhysicsAPI.h"
#include "Engine/renderer/Mesh.h"
#include "Engine/scene/Components.h"
#include "Engine/scene/Scene.h"
#include "support/GlSceneFixture.h"
#include "support/ImGuiHarness.h"

using namespace Engine;
using namespace Engine::Component::Core;
using namespace Engine::Component::Physics;
using namespace Engine::Component::Renderer;
using EditorUI::RowKind;
using TestSupport::ImGuiHarness;

namespace {

class InspectorPhysicsTest : public TestSupport::GlSceneTest {
protected:
    void SetUp() override
    {
        GlSceneTest::SetUp();
        if (HasFatalFailure())
            return;
        MeshLibrary::Add(std::make_shared<Mesh>("Cube", "assets/objects/cube.obj", false));
        m_Panel = std::make_unique<SceneHierarchyPanel>([] {}, [] {}, [] {});
        m_Panel->SetScene(m_Scene);
        m_Ui.SetContent([this] { m_Panel->OnImGuiDraw(); }, ImGuiHarness::ContentWindow::None);
        m_Ui.Frame();
    }
    void TearDown() override
    {
        m_Panel.reset();
        GlSceneTest::TearDown();
    }

    // The first row of that kind and label (a section and its combo share "Mesh").
    const EditorUI::ProbedRow* RowOf(RowKind kind, const std::string& label) const
    {
        for (const EditorUI::ProbedRow& row : m_Ui.Rows())
            if (row.Kind == kind && row.Label == label)
                return &row;
        return nullptr;
    }

    void Choose(RowKind kind, const std::string& label, const std::string& item)
    {
        const EditorUI::ProbedRow* row = RowOf(kind, label);
        ASSERT_NE(row, nullptr) << label << " among " << m_Ui.Labels();
        m_Ui.Click(row->Center());
        row = RowOf(kind, label);
        ASSERT_NE(row, nullptr);
        const EditorUI::ProbedPart* part = row->Part(item);
        ASSERT_NE(part, nullptr) << item << " is not offered by " << label;
        // The list shows about eight items (some 200 pixels); later ones are
        // scrolled into view first.
        if (part->Center().y > row->Max.y + 200.0f) {
            m_Ui.MoveMouse(ImVec2(row->Center().x, row->Max.y + 20.0f));
            m_Ui.Wheel(-10.0f);
            m_Ui.Frame();
            row = RowOf(kind, label);
            ASSERT_NE(row, nullptr);
            part = row->Part(item);
            ASSERT_NE(part, nullptr);
        }
        m_Ui.Click(part->Center());
    }

    ImGuiHarness m_Ui;
    std::unique_ptr<SceneHierarchyPanel> m_Panel;
};

} // namespace

TEST_F(InspectorPhysicsTest, AMeshAndADynamicConvexBodyAddedInTheInspectorDropABox)
{
    Entity box = m_Scene->CreateEntity("Box");
    box.GetComponent<TransformComponent>().Translation = {0.0f, 3.0f, 0.0f};
    m_Panel->SetSelection(box);
    m_Ui.Frame();

    Choose(RowKind::ComboValue, "Add Comp.", "Mesh");
    ASSERT_TRUE(box.HasComponent<MeshComponent>());
    const EditorUI::ProbedRow* section = RowOf(RowKind::Section, "Mesh");
    ASSERT_NE(section, nullptr);
    m_Ui.Click(section->Center());
    Choose(RowKind::ComboValue, "Mesh", "Cube");
    ASSERT_EQ(box.GetComponent<MeshComponent>().Mesh, "Cube");

    Choose(RowKind::ComboValue, "Add Comp.", "DynamicConvex");
    ASSERT_TRUE(box.HasComponent<DynamicConvexComponent>());
    ASSERT_TRUE(box.GetComponent<DynamicConvexComponent>().Actor) << "the body is built from the chosen mesh";

    // Half a second of fixed steps: the box falls freely (nothing is below it).
    for (int step = 0; step < 30; ++step)
        m_Scene->OnUpdate(1.0f / 60.0f + 1e-4f);
    EXPECT_LT(box.GetComponent<TransformComponent>().Translation.y, 2.0f);
    EXPECT_NEAR(box.GetComponent<TransformComponent>().Translation.x, 0.0f, 1e-3f);
}

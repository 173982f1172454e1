// The editor's first-use layout at the game's default 1280 x 750: the middle
// of the window is left to the game, and no row of the windows, drawn with
// the shipped libraries, is cut by its window.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <imgui_internal.h>

#include "Engine/editor/EditorLayout.h"
#include "Engine/editor/MaterialLibraryPanel.h"
#include "Engine/editor/MeshLibraryPanel.h"
#include "Engine/editor/RendererPanel.h"
#include "Engine/editor/SceneHierarchyPanel.h"
#include "Engine/editor/ShaderLibraryPanel.h"
#include "Engine/editor/Texture2DLibraryPanel.h"
#include "Engine/physics/PhysicsAPI.h"
#include "Engine/scene/Components.h"
#include "Engine/scene/EntityCreation.h"
#include "Engine/scene/Scene.h"
#include "LibraryPanelFixture.h"

using namespace Engine;
using EditorUI::ProbedRow;
using EditorUI::RowKind;

namespace {

const std::vector<std::string> Windows = {
    "Scene Hierarchy", "Entity", "Material Library", "Material", "Shader Library", "Shader",
    "Texture Library (2D)", "Texture", "Mesh Library", "Mesh", "Renderer",
};

// The game's part of the window: the middle half of its width, 80 % of its height.
constexpr float GameLeft = 320.0f, GameRight = 960.0f, GameTop = 75.0f, GameBottom = 675.0f;

class EditorLayoutTest : public RendererTests::RendererFixture {
protected:
    void SetUp() override
    {
        RendererFixture::SetUp();
        if (HasFatalFailure())
            return;
        PhysicsAPI::Init();
        EditorLayout::LibraryWindowsStartCollapsed() = true; // as in the game
    }
    void TearDown() override
    {
        EditorLayout::LibraryWindowsStartCollapsed() = false;
        PhysicsAPI::Shutdown();
        RendererFixture::TearDown();
    }

    EditorTests::AssetFolder m_Assets;
    TestSupport::ImGuiHarness ui{ImVec2(1280.0f, 750.0f)};

    static ImGuiWindow* Window(const std::string& name) { return ImGui::FindWindowByName(name.c_str()); }
};

// What of the window shows: its title bar alone when collapsed.
ImRect Shown(const ImGuiWindow& window)
{
    return window.Collapsed ? window.TitleBarRect() : window.Rect();
}

// Whether the row's value shows whole across its window (a window may scroll
// down to it): the widget (a text's lines as drawn) ends before the window's
// right edge, and a combo's preview fits the combo.
std::string Cut(const ProbedRow& row)
{
    const ImGuiWindow* window = ImGui::FindWindowByName(row.Window.c_str());
    const ImRect visible = window->InnerClipRect;
    const ImGuiStyle& style = ImGui::GetStyle();
    const float text = ImGui::CalcTextSize(row.Value.c_str()).x;
    if (row.Max.x > visible.Max.x + 0.5f)
        return "reaches past its window";
    switch (row.Kind) {
    case RowKind::ComboValue:
    case RowKind::ComboIndex:
        return text + style.FramePadding.x * 2.0f + ImGui::GetFrameHeight() > row.Max.x - row.Min.x + 0.5f
                   ? "preview cut"
                   : "";
    default:
        break;
    }
    for (const EditorUI::ProbedPart& part : row.Parts)
        if (part.Max.x > visible.Max.x + 0.5f)
            return part.Text + " reaches past its window";
    return "";
}

} // namespace

TEST_F(EditorLayoutTest, AtTheGamesSizeTheMiddleShowsTheGameAndNoRowIsCut)
{
    auto scene = std::make_shared<Scene>(SceneContext{1280, 750, {}});
    Registry& registry = scene->GetRegistry();
    Entity head = CreateEntityWithID(registry, "Head", 100002);
    head.AddComponent<Component::Renderer::CameraComponent>();
    scene->SetMainCamera(head.GetEntityId());
    Entity arena = CreateEntityWithID(registry, "Arena", 100003);
    arena.AddComponent<Component::Renderer::MeshComponent>("Cube");
    arena.AddComponent<Component::Physics::StaticColliderComponent>();
    {
        MaterialLibraryPanel materials;
        RendererPanel renderer;
        ShaderLibraryPanel shaders;
        Texture2DLibraryPanel textures;
        MeshLibraryPanel meshes;
        SceneHierarchyPanel hierarchy([] {}, [] {}, [] {});
        hierarchy.SetScene(scene);
        ui.SetContent(
            [&] {
                materials.OnImGuiDraw();
                renderer.OnImGuiDraw();
                shaders.OnImGuiDraw();
                textures.OnImGuiDraw();
                meshes.OnImGuiDraw();
                hierarchy.OnImGuiDraw();
            },
            TestSupport::ImGuiHarness::ContentWindow::None);
        ui.Frame(2);

        std::vector<ImRect> shown;
        for (const std::string& name : Windows) {
            const ImGuiWindow* window = Window(name);
            ASSERT_NE(window, nullptr) << name;
            const ImRect rect = Shown(*window);
            EXPECT_TRUE(rect.Max.x <= GameLeft || rect.Min.x >= GameRight || rect.Max.y <= GameTop ||
                        rect.Min.y >= GameBottom)
                << name << " covers the game at " << rect.Min.x << ", " << rect.Min.y;
            EXPECT_TRUE(ImRect(0.0f, 0.0f, 1280.0f, 750.0f).Contains(rect)) << name << " is on screen";
            for (const ImRect& other : shown)
                EXPECT_FALSE(other.Overlaps(rect)) << name << " lies over another window";
            shown.push_back(rect);
        }
        EXPECT_TRUE(Window("Material")->Collapsed) << "the library editors start as their title bars";
        EXPECT_FALSE(Window("Entity")->Collapsed);

        // Rows with long values: the main camera, a section with two buttons,
        // the material and texture editors.
        const auto everyRowWhole = [&](const std::string& when) {
            for (const ProbedRow& row : ui.Rows()) {
                const std::string cut = Cut(row);
                EXPECT_EQ(cut, "") << when << ": " << row.Window << " / " << row.Label << " = " << row.Value;
            }
        };
        EXPECT_EQ(ui.Row("Main Camera").Value, "Head (100002)");
        everyRowWhole("the hierarchy");
        ui.Click(ui.Row("Arena", "Scene Hierarchy").Center());
        ui.Click(ui.Row("Static Collider", "Entity").Center());
        ASSERT_NE(ui.Row("", "Entity").Part("Update Component"), nullptr);
        everyRowWhole("a static collider");

        ui.Click(ui.Row("ArenaFloor", "Material Library").Center());
        for (const char* label : {"Ambient", "Diffuse", "Specular", "Shininess"})
            EXPECT_LE(ui.Row(label, "Material").Max.y, Window("Material")->InnerClipRect.Max.y)
                << label << " is in view without scrolling";
        EXPECT_EQ(Window("Material")->Scroll.y, 0.0f);
        everyRowWhole("a material");

        ui.Click(ui.Row("PingPong_1", "Texture Library (2D)").Center()); // the first entry in view
        for (const char* label : {"Size", "Internalformat", "Wrap_S", "Min Filter", "Mipmaps"})
            EXPECT_LE(ui.Row(label, "Texture").Max.y, Window("Texture")->InnerClipRect.Max.y)
                << label << " is in view without scrolling";
        everyRowWhole("a texture");
    }
    scene.reset();
}

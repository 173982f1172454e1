// The start scene in the editor's inspector, in the layout the game gives it
// at its default 1280 x 750: every section of every entity open, each label
// reads whole in its 150-pixel column and each value whole in its field.
#include <memory>
#include <string>

#include <gtest/gtest.h>
#include <imgui_internal.h>

#include "Engine/audio/SoundEngine.h"
#include "Engine/editor/EditorLayout.h"
#include "Engine/editor/SceneHierarchyPanel.h"
#include "Engine/library/SoundLibrary.h"
#include "Engine/scene/Scene.h"
#include "Engine/scene/SceneSerializer.h"
#include "editor/GameComponentSections.h"
#include "scenefile/GameSceneHooks.h"
#include "support/ImGuiHarness.h"
#include "support/Loudness.h"
#include "support/RowsOnScreen.h"
#include "support/SceneRendererFixture.h"

using EditorUI::ProbedRow;
using EditorUI::RowKind;

namespace {

// Loads the start scene, draws the hierarchy panel in an ImGui harness and selects one entity
// after another, opening its closed sections until the probed rows cover them, then checks those
// rows for cut text. The fixture brings up the loopback sound device, the sound library and the
// scene hooks before the scene is read, and takes the scene and sounds down in reverse order.
class StartSceneInspectorTest : public RendererTests::SceneRendererFixture {
protected:
    void SetUp() override
    {
        SceneRendererFixture::SetUp();
        // A fatal failure in the base SetUp only leaves that function, so it has to be asked for
        // here.
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(Engine::SoundEngine::InitLoopback(TestSupport::LoopbackSampleRate));
        SoundLibrary::Init();
        EditorLayout::LibraryWindowsStartCollapsed() = true; // as in the game
        InstallGameSceneHooks();
    }
    void TearDown() override
    {
        // The flag outlives the test, so it is put back for those that run later in the same
        // process.
        EditorLayout::LibraryWindowsStartCollapsed() = false;
        // The scene goes first, while the library and the sound engine it may still use are up.
        m_Scene.reset();
        SoundLibrary::Clear();
        Engine::SoundEngine::Shutdown();
        SceneRendererFixture::TearDown();
    }
};

} // namespace

TEST_F(StartSceneInspectorTest, EveryLabelAndValueOfEveryEntityReadsWhole)
{
    m_Scene = std::make_shared<Engine::Scene>(Engine::SceneContext{1280, 750, {}});
    ASSERT_TRUE(Engine::SceneSerializer(m_Scene).Deserialize("assets/scenes/test.scene"));
    TestSupport::ImGuiHarness ui(ImVec2(1280.0f, 750.0f));
    {
        SceneHierarchyPanel panel([] {}, [] {}, [] {});
        InstallGameComponentSections(panel);
        panel.SetScene(m_Scene);
        // The lambda holds the panel by reference, so every frame has to be drawn inside this
        // block.
        ui.SetContent([&] { panel.OnImGuiDraw(); }, TestSupport::ImGuiHarness::ContentWindow::None);
        ui.Frame(2);

        int entities = 0;
        for (Engine::EntityId id : m_Scene->GetRegistry().Entities()) {
            const Engine::Entity entity{id, &m_Scene->GetRegistry()};
            // Those of the file, not what the game's scripts make at run time.
            if (entity.HasComponent<Engine::Component::Core::Unserializable>())
                continue;
            panel.SetSelection(entity);
            ui.Frame();
            ++entities;
            // Each closed section is brought into view and opened.
            for (int opened = 0; opened < 30; ++opened) {
                // The search starts over on each pass, because opening a section changes the rows.
                const ProbedRow* closed = nullptr;
                for (const ProbedRow& row : ui.Rows())
                    if (row.Kind == RowKind::Section && row.Value == "closed" && row.Window == "Entity") {
                        closed = &row;
                        break;
                    }
                if (!closed)
                    break;
                // The label is copied because the frames drawn below replace the rows this pointer
                // looks into.
                const std::string title = closed->Label;
                ImGuiWindow* window = ImGui::FindWindowByName("Entity");
                // Moves the row to the top of the visible area: at scroll 50, a row at y 900 under
                // a clip top of 100 gives 850. ImGui limits this to the end of the content, so the
                // click looks the row's place up again.
                ImGui::SetScrollY(window, window->Scroll.y + closed->Min.y - window->InnerClipRect.Min.y);
                ui.Frame(2);
                ui.Click(ui.Row(title, "Entity").Center());
            }
            for (const ProbedRow& row : ui.Rows()) {
                if (row.Window != "Entity")
                    continue;
                EXPECT_EQ(TestSupport::CutLabel(row), "") << entity.GetComponent<Engine::Component::Core::TagComponent>().Tag
                                                          << " / " << row.Label;
                EXPECT_EQ(TestSupport::CutValue(row), "")
                    << entity.GetComponent<Engine::Component::Core::TagComponent>().Tag << " / " << row.Label << " = "
                    << row.Value;
            }
        }
        // Keeps the test from passing on a scene that gave few or no entities to look at.
        EXPECT_GT(entities, 20);
        panel.SetSelection({});
        ui.Frame();
    }
}

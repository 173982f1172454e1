// The world layer's library and renderer windows in the running application.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <imgui_internal.h>

#include "Engine/core/Application.h"
#include "Engine/core/KeyCodes.h"
#include "Engine/core/events/KeyEvents.h"
#include "ExampleLayer.h"
#include "support/RunFolder.h"

namespace fs = std::filesystem;

namespace {

const std::vector<std::string> EditorWindows = {
    "Material Library", "Material", "Renderer", "Shader Library", "Shader",
    "Texture Library (2D)", "Texture", "Mesh Library", "Mesh",
};

// The windows of the last frame that are editor windows, in the order they were first drawn.
std::vector<std::string> DrawnEditorWindows()
{
    std::vector<std::string> drawn;
    for (ImGuiWindow* window : GImGui->Windows) {
        for (const std::string& name : EditorWindows) {
            if (name == window->Name && window->Active)
                drawn.push_back(name);
        }
    }
    return drawn;
}

class EditorWindowsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Engine::WindowSettings window;
        window.Width = 64;
        window.Height = 64;
        m_App = std::make_unique<Engine::Application>(Engine::DisplaySettings{}, window);
        m_App->PushLayer(new ExampleLayer());
    }

    void TearDown() override { m_App.reset(); }

    void PressF4()
    {
        Engine::KeyPressedEvent f4(Engine::Key::F4, false);
        m_App->OnEvent(f4);
    }

    // The repository's assets with an empty start scene, in a folder of its
    // own (ImGui may write its settings there).
    TestSupport::RunFolder m_Folder{"Entities: []\n"};
    TestSupport::WorkingFolder m_InFolder{m_Folder.Path()};
    std::unique_ptr<Engine::Application> m_App;
};

} // namespace

TEST_F(EditorWindowsTest, F4ShowsTheLibraryAndRendererWindowsInTheirOrderAndHidesThemAgain)
{
    m_App->RunFrame();
    EXPECT_TRUE(DrawnEditorWindows().empty());

    PressF4();
    m_App->RunFrame();
    EXPECT_EQ(DrawnEditorWindows(), EditorWindows);

    PressF4();
    m_App->RunFrame();
    EXPECT_TRUE(DrawnEditorWindows().empty());
}

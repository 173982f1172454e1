#pragma once

// The game's editor windows drawn in a headless ImGui context as the game
// draws them, with the checks the layout's tests share: where each window
// lies, what covers what, and the steps a user takes (show an entry of a
// list, choose it, collapse an editor, click an entity of the tree).

#include <memory>
#include <sstream>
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
#include "Engine/editor/WindowPlacer.h"
#include "Engine/physics/PhysicsAPI.h"
#include "Engine/scene/Components.h"
#include "Engine/scene/EntityCreation.h"
#include "Engine/scene/Scene.h"
#include "LibraryPanelFixture.h"
#include "support/RowsOnScreen.h"

namespace EditorTests {

using namespace Engine;
using TestSupport::ShownRect;
using EditorUI::ProbedRow;
using EditorUI::RowKind;

inline const std::vector<std::string> Windows = {
    "Scene Hierarchy", "Entity", "Material Library", "Material", "Shader Library", "Shader",
    "Texture Library (2D)", "Texture", "Mesh Library", "Mesh", "Renderer",
};

inline const char* const LibraryEditors[] = {"Material", "Texture", "Shader", "Mesh"};
inline const char* const LeftColumnWindows[] = {"Scene Hierarchy", "Material", "Texture", "Shader", "Mesh", "Entity"};

// The HUD's bars and icons lie in the top 40 pixels of the game's window.
inline constexpr float HudStrip = 40.0f;

struct Display {
    float Width, Height;
};
inline const Display Sizes[] = {{640, 400}, {960, 600}, {1280, 750}, {1920, 1080}};

// One entry of each library list that the shipped libraries hold, with the
// editor that choosing it opens.
struct ChosenEntry {
    const char *List, *Name, *Editor;
};
inline const ChosenEntry OneEntryOfEachList[] = {{"Material Library", "ArenaFloor", "Material"},
                                                 {"Texture Library (2D)", "ArenaFloor", "Texture"},
                                                 {"Shader Library", "LitShader", "Shader"},
                                                 {"Mesh Library", "Arena", "Mesh"}};

inline ImGuiWindow* Named(const std::string& name)
{
    return ImGui::FindWindowByName(name.c_str());
}

inline std::string Describe(const ImRect& rect)
{
    std::ostringstream text;
    text << "(" << rect.Min.x << ", " << rect.Min.y << ") - (" << rect.Max.x << ", " << rect.Max.y << ")";
    return text.str();
}

class EditorLayoutTest : public RendererTests::RendererFixture {
protected:
    void SetUp() override
    {
        RendererFixture::SetUp();
        if (HasFatalFailure())
            return;
        PhysicsAPI::Init();
        EditorLayout::LibraryWindowsStartCollapsed() = true; // as in the game
        m_Scene = std::make_shared<Scene>(SceneContext{1280, 750, {}});
        Registry& registry = m_Scene->GetRegistry();
        Entity head = CreateEntityWithID(registry, "Head", 100002);
        head.AddComponent<Component::Renderer::CameraComponent>();
        m_Scene->SetMainCamera(head.GetEntityId());
        Entity arena = CreateEntityWithID(registry, "Arena", 100003);
        arena.AddComponent<Component::Renderer::MeshComponent>("Cube");
        arena.AddComponent<Component::Physics::StaticColliderComponent>();
    }
    void TearDown() override
    {
        m_Panels.reset();
        m_Ui.reset();
        m_Scene.reset();
        EditorLayout::LibraryWindowsStartCollapsed() = false;
        PhysicsAPI::Shutdown();
        RendererFixture::TearDown();
    }

    // The game's editor windows, drawn in the game's order, in a display of that size.
    struct Panels {
        MaterialLibraryPanel Materials;
        RendererPanel Renderer;
        ShaderLibraryPanel Shaders;
        Texture2DLibraryPanel Textures;
        MeshLibraryPanel Meshes;
        SceneHierarchyPanel Hierarchy{[] {}, [] {}, [] {}};
    };
    // `settings`: a settings file's text, read before the first frame;
    // `frames`: how many frames are drawn.
    void Open(Display display, const std::string& settings = "", int frames = 2)
    {
        m_Panels.reset();
        m_Ui.reset();
        m_Ui = std::make_unique<TestSupport::ImGuiHarness>(ImVec2(display.Width, display.Height));
        if (!settings.empty()) {
            EditorLayout::InstallSettings();
            ImGui::LoadIniSettingsFromMemory(settings.c_str(), settings.size());
        }
        m_Panels = std::make_unique<Panels>();
        m_Panels->Hierarchy.SetScene(m_Scene);
        Panels* panels = m_Panels.get();
        m_Ui->SetContent(
            [panels] {
                panels->Materials.OnImGuiDraw();
                panels->Renderer.OnImGuiDraw();
                panels->Shaders.OnImGuiDraw();
                panels->Textures.OnImGuiDraw();
                panels->Meshes.OnImGuiDraw();
                panels->Hierarchy.OnImGuiDraw();
            },
            TestSupport::ImGuiHarness::ContentWindow::None);
        m_Ui->Frame(frames);
    }

    // Every window lies on the screen below the HUD's strip with its title
    // bar in view, covered by no other window; in a window of 1280 x 750 or
    // more the windows lie apart, none over the middle half.
    static void ExpectOnScreenAndReachable(Display display, const std::string& when)
    {
        const ImRect screen(0.0f, HudStrip, display.Width, display.Height);
        const bool large = display.Width >= 1280.0f && display.Height >= 750.0f;
        std::vector<std::pair<std::string, ImRect>> shown;
        for (const std::string& name : Windows) {
            const ImGuiWindow* window = Named(name);
            ASSERT_NE(window, nullptr) << name;
            const ImRect rect = TestSupport::ShownRect(*window);
            EXPECT_TRUE(screen.Contains(rect)) << when << ": " << name << " at " << Describe(rect);
            EXPECT_EQ(TestSupport::WindowsInFrontOf(*window, window->TitleBarRect()), "")
                << when << ": over the title bar of " << name;
            if (!large)
                continue;
            EXPECT_TRUE(rect.Max.x <= display.Width / 4.0f || rect.Min.x >= display.Width * 3.0f / 4.0f)
                << when << ": " << name << " covers the game at " << Describe(rect);
            for (const auto& [other, otherRect] : shown)
                EXPECT_FALSE(otherRect.Overlaps(rect)) << when << ": " << name << " lies over " << other;
            shown.emplace_back(name, rect);
        }
    }

    // Brings the list to the front, with a click on a part of it that no
    // other window covers (in a low window the lists overlap), and its entry
    // into view, as a user would before choosing it.
    void ShowEntry(const std::string& list, const std::string& entry)
    {
        ImGuiWindow* window = Named(list);
        ASSERT_NE(window, nullptr) << list;
        const float x = window->Rect().Max.x - 60.0f;
        float y = window->Rect().Min.y + 2.0f;
        while (y < window->Rect().Max.y && TestSupport::WindowsInFrontOf(*window, ImRect(x, y, x + 1.0f, y + 1.0f)) != "")
            y += 4.0f;
        ASSERT_LT(y, window->Rect().Max.y) << list << " is wholly covered";
        m_Ui->Click(ImVec2(x, y));
        EXPECT_EQ(TestSupport::WindowsInFrontOf(*window, window->Rect()), "") << list << " came to the front";
        ScrollIntoView(entry, list);
    }

    // The entries of a list and the hierarchy's tree scroll in a region of
    // their own below the window's fixed rows, and in a low window the window
    // scrolls to reach that region: scroll each until the row is in view of
    // both.
    void ScrollIntoView(const std::string& label, const std::string& windowName)
    {
        ImGuiWindow* window = Named(windowName);
        ASSERT_NE(window, nullptr) << windowName;
        const ProbedRow* row = m_Ui->FindRow(label, windowName);
        ASSERT_NE(row, nullptr) << label << " is not in " << windowName << "\n" << m_Ui->Labels();
        ImGuiWindow* region = window;
        for (ImGuiWindow* child : window->DC.ChildWindows)
            if (child->Rect().Min.x <= row->Min.x && row->Min.x < child->Rect().Max.x)
                region = child;
        for (ImGuiWindow* scrolled : {region, window, region, window}) {
            const ProbedRow& shown = m_Ui->Row(label, windowName);
            if (scrolled->InnerClipRect.Contains(ImRect(shown.Min, shown.Max)))
                continue;
            ImGui::SetScrollY(scrolled, scrolled->Scroll.y + shown.Min.y - scrolled->InnerClipRect.Min.y);
            m_Ui->Frame(2);
        }
    }

    // The library editor that shows open, or "".
    static std::string OpenEditor()
    {
        std::string open;
        for (const char* editor : LibraryEditors)
            if (!Named(editor)->Collapsed)
                open += (open.empty() ? "" : ", ") + std::string(editor);
        return open;
    }

    // Opens or collapses a library editor with the arrow of its title bar.
    void ClickTitleBarArrow(const std::string& editor)
    {
        // The windows drawn before the one that changed follow a frame later.
        m_Ui->Frame(2);
        const ImGuiWindow* window = Named(editor);
        ASSERT_NE(window, nullptr) << editor;
        const ImRect bar = window->TitleBarRect();
        const ImGuiStyle& style = ImGui::GetStyle();
        m_Ui->Click(ImVec2(bar.Min.x + style.FramePadding.x + ImGui::GetFontSize() * 0.5f, bar.GetCenter().y));
    }

    // Clicks the entity in the tree, as a user would: where the open editor
    // or the inspector covers the whole column (a window too low for both),
    // the user first collapses it with its title bar's arrow.
    void ChooseEntity(const std::string& tag)
    {
        const ImGuiWindow* hierarchy = Named("Scene Hierarchy");
        ASSERT_NE(hierarchy, nullptr);
        if (TestSupport::WindowsInFrontOf(*hierarchy, hierarchy->TitleBarRect()) != "") {
            const std::string open = OpenEditor();
            ClickTitleBarArrow(open.empty() ? "Entity" : open);
        }
        ScrollIntoView(tag, "Scene Hierarchy");
        const ProbedRow row = m_Ui->Row(tag, "Scene Hierarchy");
        ASSERT_EQ(TestSupport::WindowsInFrontOf(*hierarchy, ImRect(row.Min, row.Max)), "") << tag << " is covered";
        m_Ui->Click(row.Center());
    }

    // No window lies over a title bar of the left column, but the open
    // library editor hides the inspector it stands in for wholly, and the
    // open window of the column (an editor, or else the inspector) every
    // window of the column where it covers the whole column (in a window too
    // low for it beside the hierarchy).
    static void ExpectNoTitleBarPartlyCovered(const std::string& when)
    {
        const std::string openEditor = OpenEditor();
        const std::string open = openEditor.empty() ? "Entity" : openEditor;
        const ImRect hierarchyBar = Named("Scene Hierarchy")->TitleBarRect();
        const ImGuiContext& context = *ImGui::GetCurrentContext();
        for (const char* name : LeftColumnWindows) {
            const ImGuiWindow* window = Named(name);
            const ImRect bar = window->TitleBarRect();
            bool behind = true;
            for (const ImGuiWindow* other : context.Windows) {
                if (other == window) {
                    behind = false;
                    continue;
                }
                if (behind || !other->Active || other->Hidden || (other->Flags & ImGuiWindowFlags_ChildWindow))
                    continue;
                const ImRect over = ShownRect(*other);
                const bool hides = other->Name == open && (over.Contains(hierarchyBar) || std::string(name) == "Entity");
                EXPECT_FALSE(over.Overlaps(bar) && !(hides && over.Contains(bar)))
                    << when << ": " << other->Name << " at " << Describe(over) << " lies over the title bar of " << name
                    << " at " << Describe(bar);
            }
        }
    }

    // The inspector of that entity is open and in front: no window lies over
    // it, every row of it in view is covered by nothing, and every library
    // editor stands as its title bar.
    static void ExpectInspectorInFront(const std::string& tag, const std::string& when, const TestSupport::ImGuiHarness& ui)
    {
        const ImGuiWindow* entity = Named("Entity");
        ASSERT_NE(entity, nullptr);
        EXPECT_FALSE(entity->Collapsed) << when;
        EXPECT_EQ(TestSupport::WindowsInFrontOf(*entity, entity->Rect()), "") << when << ": over the inspector";
        EXPECT_EQ(OpenEditor(), "") << when;
        const ProbedRow* tagRow = ui.FindRow("Tag", "Entity");
        ASSERT_NE(tagRow, nullptr) << when << "\n" << ui.Labels();
        EXPECT_EQ(tagRow->Value, tag) << when;
        int shown = 0;
        for (const ProbedRow& row : ui.Rows()) {
            const ImRect area(row.Min, row.Max);
            if (row.Window != "Entity" || !entity->InnerClipRect.Contains(area))
                continue;
            ++shown;
            EXPECT_EQ(TestSupport::WindowsInFrontOf(*entity, area), "") << when << ": " << row.Label;
        }
        EXPECT_GE(shown, 3) << when << ": Tag, ID and Serializable at least";
        ExpectNoTitleBarPartlyCovered(when);
    }

    // Chooses the list's entry and checks its editor: the front window among
    // those it overlaps, wholly on the screen below the HUD's strip, every row
    // in view without scrolling and covered by no window, every label and
    // value whole.
    void ExpectChosenEditorInFront(Display display, const std::string& list, const std::string& entry,
                                   const std::string& editor)
    {
        const std::string when = std::to_string(static_cast<int>(display.Width)) + " x " +
                                 std::to_string(static_cast<int>(display.Height)) + ", " + entry;
        ShowEntry(list, entry);
        m_Ui->Click(m_Ui->Row(entry, list).Center());
        const ImGuiWindow* window = Named(editor);
        ASSERT_NE(window, nullptr);
        EXPECT_FALSE(window->Collapsed) << when;
        EXPECT_TRUE(ImRect(0.0f, HudStrip, display.Width, display.Height).Contains(window->Rect()))
            << when << ": " << editor << " at " << Describe(window->Rect());
        EXPECT_EQ(window->Scroll.y, 0.0f) << when;
        EXPECT_EQ(TestSupport::WindowsInFrontOf(*window, window->Rect()), "") << when << ": " << editor;

        int rows = 0;
        for (const ProbedRow& row : m_Ui->Rows()) {
            if (row.Window != editor || row.Kind == RowKind::Heading || row.Kind == RowKind::StyledButton)
                continue;
            ++rows;
            const ImRect area(row.Min, row.Max);
            EXPECT_TRUE(window->InnerClipRect.Contains(area)) << when << ": " << row.Label << " at " << Describe(area)
                                                              << " is out of view of " << Describe(window->InnerClipRect);
            EXPECT_EQ(TestSupport::WindowsInFrontOf(*window, area), "") << when << ": " << row.Label;
            EXPECT_EQ(TestSupport::CutLabel(row), "") << when << ": " << row.Label;
            if (display.Width >= 1280.0f) {
                EXPECT_EQ(TestSupport::CutValue(row), "") << when << ": " << row.Label << " = " << row.Value;
            }
        }
        EXPECT_GE(rows, 2) << when;
        // Chosen again, the entry is deselected; the editor stays in front.
        m_Ui->Click(m_Ui->Row(entry, list).Center());
    }

    std::shared_ptr<Scene> m_Scene;
    EditorTests::AssetFolder m_Assets;
    std::unique_ptr<TestSupport::ImGuiHarness> m_Ui;
    std::unique_ptr<Panels> m_Panels;
};

} // namespace EditorTests

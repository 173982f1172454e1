// The editor's layout in the game's window, as ImGui really lays it out: at
// every window size the windows start on the screen below the HUD's strip
// and leave the middle of a large window to the game; a library editor
// chosen from its list comes to the front, open, with its rows in view and
// its labels and values whole, and so does the inspector of an entity chosen
// after it; no title bar lies over what is open, and nothing of a chosen
// editor under the pointer that chose it; the windows follow a change of the
// window's size until the user moves one.
#include <algorithm>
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
#include "Engine/library/MeshLibrary.h"
#include "Engine/physics/PhysicsAPI.h"
#include "Engine/scene/Components.h"
#include "Engine/scene/EntityCreation.h"
#include "Engine/scene/Scene.h"
#include "LibraryPanelFixture.h"
#include "support/LogCapture.h"
#include "support/RowsOnScreen.h"

using namespace Engine;
using TestSupport::ShownRect;
using EditorUI::ProbedRow;
using EditorUI::RowKind;

namespace {

const std::vector<std::string> Windows = {
    "Scene Hierarchy", "Entity", "Material Library", "Material", "Shader Library", "Shader",
    "Texture Library (2D)", "Texture", "Mesh Library", "Mesh", "Renderer",
};

const char* const LibraryEditors[] = {"Material", "Texture", "Shader", "Mesh"};
const char* const LeftColumnWindows[] = {"Scene Hierarchy", "Material", "Texture", "Shader", "Mesh", "Entity"};

// The HUD's bars and icons lie in the top 40 pixels of the game's window.
constexpr float HudStrip = 40.0f;

struct Display {
    float Width, Height;
};
const Display Sizes[] = {{640, 400}, {960, 600}, {1280, 750}, {1920, 1080}};

ImGuiWindow* Named(const std::string& name)
{
    return ImGui::FindWindowByName(name.c_str());
}

std::string Describe(const ImRect& rect)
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
    // `settings`: a settings file's text, read before the first frame.
    void Open(Display display, const std::string& settings = "")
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
        m_Ui->Frame(2);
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
    // covers the whole column (a window too low for both), the user first
    // collapses it with its title bar's arrow.
    void ChooseEntity(const std::string& tag)
    {
        const ImGuiWindow* hierarchy = Named("Scene Hierarchy");
        ASSERT_NE(hierarchy, nullptr);
        if (TestSupport::WindowsInFrontOf(*hierarchy, hierarchy->TitleBarRect()) != "") {
            for (const char* editor : LibraryEditors) {
                if (!Named(editor)->Collapsed) {
                    ClickTitleBarArrow(editor);
                    break;
                }
            }
        }
        ScrollIntoView(tag, "Scene Hierarchy");
        const ProbedRow row = m_Ui->Row(tag, "Scene Hierarchy");
        ASSERT_EQ(TestSupport::WindowsInFrontOf(*hierarchy, ImRect(row.Min, row.Max)), "") << tag << " is covered";
        m_Ui->Click(row.Center());
    }

    // No window lies over a title bar of the left column, but the open
    // library editor hides the inspector it stands in for wholly, and so
    // every window of the column where it covers the whole column (in a
    // window too low for it beside the hierarchy).
    static void ExpectNoTitleBarPartlyCovered(const std::string& when)
    {
        const std::string open = OpenEditor();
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

} // namespace

TEST_F(EditorLayoutTest, AtEverySizeTheWindowsStartOnScreenBelowTheHudAndApart)
{
    for (const Display display : Sizes) {
        Open(display);
        ExpectOnScreenAndReachable(display, std::to_string(static_cast<int>(display.Width)));
        EXPECT_TRUE(Named("Material")->Collapsed) << "the library editors start as their title bars";
        EXPECT_FALSE(Named("Entity")->Collapsed);
    }
}

TEST_F(EditorLayoutTest, AChosenEditorComesToTheFrontOpenWithItsRowsInViewAtEverySize)
{
    for (const Display display : Sizes) {
        Open(display);
        // The inspector is in front first, as after a click into it.
        m_Ui->Click(m_Ui->Row("Arena", "Scene Hierarchy").Center());
        ExpectChosenEditorInFront(display, "Material Library", "ArenaFloor", "Material");
        ExpectChosenEditorInFront(display, "Texture Library (2D)", "ArenaFloor", "Texture");
        ExpectChosenEditorInFront(display, "Shader Library", "LitShader", "Shader");
        ExpectChosenEditorInFront(display, "Mesh Library", "Arena", "Mesh");
        // The material editor again, now that the others lie over it.
        ExpectChosenEditorInFront(display, "Material Library", "ArenaFloor", "Material");
    }
}

TEST_F(EditorLayoutTest, AtTheGamesSizeEveryShippedEntryShowsItsLabelsAndValuesWhole)
{
    const Display display{1280, 750};
    Open(display);
    // First the windows that stay open (a library editor, once open, lies
    // over the inspector): the hierarchy with the main camera, and a
    // section with two buttons.
    EXPECT_EQ(m_Ui->Row("Main Camera").Value, "Head (100002)");
    m_Ui->Click(m_Ui->Row("Arena", "Scene Hierarchy").Center());
    m_Ui->Click(m_Ui->Row("Static Collider", "Entity").Center());
    ASSERT_NE(m_Ui->Row("", "Entity").Part("Update Component"), nullptr);
    for (const ProbedRow& row : m_Ui->Rows()) {
        if (row.Window != "Scene Hierarchy" && row.Window != "Entity")
            continue;
        EXPECT_EQ(TestSupport::CutLabel(row), "") << row.Window << " / " << row.Label;
        EXPECT_EQ(TestSupport::CutValue(row), "") << row.Window << " / " << row.Label << " = " << row.Value;
    }
    const auto everyEntry = [&](const std::string& list, const std::vector<std::string>& names,
                                const std::string& editor) {
        for (const std::string& name : names)
            ExpectChosenEditorInFront(display, list, name, editor);
    };
    everyEntry("Material Library", MaterialLibrary::GetNames(), "Material");
    everyEntry("Shader Library", ShaderLibrary::GetNames(), "Shader");
    everyEntry("Mesh Library", MeshLibrary::GetNames(), "Mesh");
    std::vector<std::string> textures;
    for (const std::string& name : Texture2DLibrary::GetNames())
        if (!Texture2DLibrary::Get(name)->IsFromSpecification())
            textures.push_back(name);
    EXPECT_FALSE(textures.empty());
    everyEntry("Texture Library (2D)", textures, "Texture");

}

TEST_F(EditorLayoutTest, WindowsFollowTheWindowsSizeUntilTheUserMovesOrSizesThem)
{
    // Where each window goes when the program opens at that size.
    std::vector<std::vector<ImRect>> fresh;
    for (const Display display : Sizes) {
        Open(display);
        std::vector<ImRect> rects;
        for (const std::string& name : Windows)
            rects.push_back(ShownRect(*Named(name)));
        fresh.push_back(rects);
    }

    // Opened at one size and resized (or made full screen) to each other one,
    // every window is where it would have started at the new size.
    Open(Sizes[0]);
    for (const int to : {3, 1, 2, 0, 3}) {
        m_Ui->SetDisplay(ImVec2(Sizes[to].Width, Sizes[to].Height));
        m_Ui->Frame(2);
        for (size_t i = 0; i < Windows.size(); ++i)
            EXPECT_EQ(Describe(ShownRect(*Named(Windows[i]))), Describe(fresh[static_cast<size_t>(to)][i]))
                << Windows[i] << " after a resize to " << Sizes[to].Width;
    }

    // The user drags "Renderer" by its title bar and sizes "Entity" by its
    // corner: both stay as the user left them through the next resizes to
    // sizes they fit in, and the others go on following.
    m_Ui->SetDisplay(ImVec2(Sizes[2].Width, Sizes[2].Height));
    m_Ui->Frame(2);
    const ImRect renderer = Named("Renderer")->Rect();
    const ImVec2 title(renderer.Min.x + 60.0f, renderer.Min.y + 8.0f);
    m_Ui->Drag(title, ImVec2(-320.0f, -250.0f));
    const ImRect entity = Named("Entity")->Rect();
    m_Ui->Drag(ImVec2(entity.Max.x - 3.0f, entity.Max.y - 3.0f), ImVec2(60.0f, -150.0f));
    const std::string moved = Describe(Named("Renderer")->Rect());
    const std::string sized = Describe(Named("Entity")->Rect());
    ASSERT_NE(moved, Describe(renderer)) << "the drag did not move the window";
    ASSERT_NE(sized, Describe(entity)) << "the drag did not size the window";
    for (const int to : {3, 1}) {
        m_Ui->SetDisplay(ImVec2(Sizes[to].Width, Sizes[to].Height));
        m_Ui->Frame(2);
        EXPECT_EQ(Describe(Named("Renderer")->Rect()), moved);
        EXPECT_EQ(Describe(Named("Entity")->Rect()), sized);
        EXPECT_EQ(Describe(ShownRect(*Named("Mesh Library"))), Describe(fresh[static_cast<size_t>(to)][8]));
    }

    // The settings file says which windows the user placed; a program
    // started with it leaves them there and lays out the others afresh.
    const std::string settings = ImGui::SaveIniSettingsToMemory();
    EXPECT_NE(settings.find("[EditorLayout][Renderer]"), std::string::npos) << settings;
    EXPECT_EQ(settings.find("[EditorLayout][Mesh Library]"), std::string::npos) << settings;
    Open(Sizes[3], settings);
    EXPECT_EQ(Describe(Named("Renderer")->Rect()), moved);
    EXPECT_EQ(Describe(Named("Entity")->Rect()), sized);
    EXPECT_EQ(Describe(ShownRect(*Named("Mesh Library"))), Describe(fresh[3][8]));
}

TEST_F(EditorLayoutTest, ARestartShowsTheFreshLayoutButForTheWindowsTheUserPlaced)
{
    for (const Display display : {Sizes[0], Sizes[2]}) {
        const std::string when = std::to_string(static_cast<int>(display.Width));
        Open(display);
        std::vector<std::string> fresh;
        for (const std::string& name : Windows)
            fresh.push_back(Describe(ShownRect(*Named(name))) + (Named(name)->Collapsed ? " collapsed" : ""));

        // The Texture editor left open with nothing chosen, the inspector
        // collapsed: the settings file keeps both, as ImGui writes it.
        ShowEntry("Texture Library (2D)", "ArenaFloor");
        m_Ui->Click(m_Ui->Row("ArenaFloor", "Texture Library (2D)").Center());
        m_Ui->Click(m_Ui->Row("ArenaFloor", "Texture Library (2D)").Center());
        ASSERT_FALSE(Named("Texture")->Collapsed) << when;
        ASSERT_NE(m_Ui->FindRow("Add Texture", "Texture"), nullptr) << when;
        ImGui::SetWindowCollapsed("Entity", true);
        m_Ui->Frame();
        const std::string settings = ImGui::SaveIniSettingsToMemory();
        ASSERT_NE(settings.find("[Window][Texture]"), std::string::npos) << settings;

        Open(display, settings);
        for (size_t i = 0; i < Windows.size(); ++i)
            EXPECT_EQ(Describe(ShownRect(*Named(Windows[i]))) + (Named(Windows[i])->Collapsed ? " collapsed" : ""),
                      fresh[i])
                << when << ": " << Windows[i] << " after a restart";
        ExpectOnScreenAndReachable(display, when + " after a restart");
    }
}

// A place or size in the settings file that no screen reaches (edited by
// hand, or written by something else) is left out with a warning: the window
// stays on the screen, and writing the settings again stays within the whole
// numbers the file holds.
TEST_F(EditorLayoutTest, AnEditorLayoutLineFarOffAnyScreenIsLeftOutWithAWarning)
{
    TestSupport::LogCapture log;
    Open(Sizes[2], "[EditorLayout][Renderer]\nMovedByUser=1\nPos=1e30,-1e30\nSize=300,200\n"
                   "[EditorLayout][Entity]\nMovedByUser=1\nPos=20,60\nSize=3e38,nan\n");
    EXPECT_EQ(log.Count("is not understood and is left out"), 2) << log.Text();
    const ImRect screen(0.0f, 0.0f, Sizes[2].Width, Sizes[2].Height);
    for (const char* name : {"Renderer", "Entity"})
        EXPECT_TRUE(screen.Contains(Named(name)->Rect())) << name << " at " << Describe(Named(name)->Rect());
    const std::string settings = ImGui::SaveIniSettingsToMemory();
    EXPECT_NE(settings.find("[EditorLayout][Renderer]"), std::string::npos) << settings;
}

TEST_F(EditorLayoutTest, AMovedWindowPulledInByASmallerWindowShowsItsTitleBarAndGoesBackWhenItGrows)
{
    // "Renderer" dragged by its title bar to (660, 572) at 1280 x 750.
    Open(Sizes[2]);
    const ImRect before = Named("Renderer")->Rect();
    m_Ui->Drag(ImVec2(before.Min.x + 60.0f, before.Min.y + 8.0f), ImVec2(660.0f - before.Min.x, 572.0f - before.Min.y));
    const std::string put = Describe(Named("Renderer")->Rect());
    ASSERT_EQ(Named("Renderer")->Pos.x, 660.0f) << put;
    ASSERT_EQ(Named("Renderer")->Pos.y, 572.0f) << put;

    for (const Display smaller : {Sizes[0], Sizes[1]}) {
        const std::string when = std::to_string(static_cast<int>(smaller.Width));
        m_Ui->SetDisplay(ImVec2(smaller.Width, smaller.Height));
        m_Ui->Frame(2);
        const ImGuiWindow* renderer = Named("Renderer");
        const ImRect screen(0.0f, HudStrip, smaller.Width, smaller.Height);
        EXPECT_TRUE(screen.Contains(renderer->TitleBarRect()))
            << when << ": the title bar shows only in part, at " << Describe(renderer->TitleBarRect());
        EXPECT_TRUE(screen.Contains(renderer->Rect())) << when << ": at " << Describe(renderer->Rect());

        m_Ui->SetDisplay(ImVec2(Sizes[2].Width, Sizes[2].Height));
        m_Ui->Frame(2);
        EXPECT_EQ(Describe(Named("Renderer")->Rect()), put) << "grown again from " << when;
    }

    // Minimised, and made smaller than the window itself: it comes back where
    // it was put all the same.
    for (const ImVec2 odd : {ImVec2(0.0f, 0.0f), ImVec2(100.0f, 60.0f)}) {
        m_Ui->SetDisplay(odd);
        m_Ui->Frame(2);
        m_Ui->SetDisplay(ImVec2(Sizes[2].Width, Sizes[2].Height));
        m_Ui->Frame(2);
        EXPECT_EQ(Describe(Named("Renderer")->Rect()), put) << "after a display of " << odd.x << " x " << odd.y;
    }

    // Closed while small and started again at the size it was put at, the
    // program shows it where the user put it.
    m_Ui->SetDisplay(ImVec2(Sizes[0].Width, Sizes[0].Height));
    m_Ui->Frame(2);
    const std::string settings = ImGui::SaveIniSettingsToMemory();
    Open(Sizes[2], settings);
    EXPECT_EQ(Describe(Named("Renderer")->Rect()), put) << settings;
}

namespace {

const char* const Lists[] = {"Material Library", "Shader Library", "Texture Library (2D)", "Mesh Library"};

// The region in which a list's entries scroll.
ImGuiWindow* EntriesOf(const ImGuiWindow& list)
{
    return list.DC.ChildWindows.Size == 1 ? list.DC.ChildWindows[0] : nullptr;
}

} // namespace

TEST_F(EditorLayoutTest, EveryListShowsAWholeEntryAt960x600AndReachesOneByTheWheelAt640x400)
{
    // Whether the entry shows whole, in the region and to the user.
    const auto shownWhole = [](const ImGuiWindow& list, const ProbedRow& row) {
        const ImRect area(row.Min, row.Max);
        const ImGuiWindow* region = EntriesOf(list);
        return region && region->InnerClipRect.Contains(area) && TestSupport::WindowsInFrontOf(list, area) == "";
    };

    Open(Sizes[1]);
    for (const char* name : Lists) {
        const ImGuiWindow* list = Named(name);
        const ImGuiWindow* region = EntriesOf(*list);
        ASSERT_NE(region, nullptr) << name;
        EXPECT_EQ(list->Scroll.y, 0.0f) << name;
        int whole = 0;
        for (const ProbedRow& row : m_Ui->Rows())
            if (row.Window == name && row.Kind == RowKind::ListEntry && shownWhole(*list, row))
                ++whole;
        EXPECT_GE(whole, 1) << "960 x 600: " << name << " shows no whole entry in " << Describe(region->InnerClipRect);
    }

    // At 640 x 400, from a fresh start, with the pointer over the list and
    // the wheel alone.
    for (const char* name : Lists) {
        Open(Sizes[0]);
        const ImGuiWindow* list = Named(name);
        const ImGuiWindow* region = EntriesOf(*list);
        ASSERT_NE(region, nullptr) << name;
        const ImRect shown = region->InnerClipRect;
        ASSERT_GT(shown.GetHeight(), 0.0f) << name;
        m_Ui->MoveMouse(shown.GetCenter());
        const ProbedRow* chosen = nullptr;
        for (int step = 0; step < 40 && !chosen; ++step) {
            for (const ProbedRow& row : m_Ui->Rows())
                if (row.Window == name && row.Kind == RowKind::ListEntry && shownWhole(*Named(name), row)) {
                    chosen = &row;
                    break;
                }
            if (!chosen) {
                m_Ui->Wheel(-1.0f);
                m_Ui->Frame();
            }
        }
        ASSERT_NE(chosen, nullptr) << "640 x 400: the wheel brings no whole entry of " << name << " into view in "
                                   << Describe(shown);
        const std::string entry = chosen->Label;
        m_Ui->Click(chosen->Center());
        EXPECT_EQ(m_Ui->Row(entry, name).Value, "selected") << name << " / " << entry;
        EXPECT_EQ(Named(name)->Scroll.y, 0.0f) << name;
    }
}

// What the user chose last, an entry of a list or an entity of the tree, is
// the one window open below the hierarchy, in front, its rows covered by
// nothing: an entity chosen after entries shows its inspector, whatever
// editors were open.
TEST_F(EditorLayoutTest, AnEntityChosenAfterAnEntryShowsItsInspectorInFrontAtEverySize)
{
    struct Entry {
        const char *List, *Name, *Editor;
    };
    const Entry entries[] = {{"Material Library", "ArenaFloor", "Material"},
                             {"Texture Library (2D)", "ArenaFloor", "Texture"},
                             {"Shader Library", "LitShader", "Shader"},
                             {"Mesh Library", "Arena", "Mesh"}};
    for (const Display display : Sizes) {
        Open(display);
        const std::string size = std::to_string(static_cast<int>(display.Width)) + " x " +
                                 std::to_string(static_cast<int>(display.Height));
        // Each entry, then an entity (two in turn: a click on the selected one
        // would deselect it).
        const char* tags[] = {"Arena", "Head"};
        int turn = 0;
        for (const Entry& entry : entries) {
            ShowEntry(entry.List, entry.Name);
            m_Ui->Click(m_Ui->Row(entry.Name, entry.List).Center());
            ASSERT_EQ(OpenEditor(), entry.Editor) << size;
            const char* tag = tags[turn++ % 2];
            ChooseEntity(tag);
            ExpectInspectorInFront(tag, size + ", " + tag + " after " + entry.Editor, *m_Ui);
        }
        // All four editors chosen one after the other, then an entity.
        for (const Entry& entry : entries) {
            ShowEntry(entry.List, entry.Name);
            m_Ui->Click(m_Ui->Row(entry.Name, entry.List).Center());
        }
        EXPECT_EQ(OpenEditor(), "Mesh") << size << ": only the one chosen last stays open";
        const char* tag = tags[turn++ % 2];
        ChooseEntity(tag);
        ExpectInspectorInFront(tag, size + ", " + tag + " after all four", *m_Ui);
    }
}

// Editors opened one after the other and collapsed leave no title bar over
// the rows of the one in front, nor over part of another title bar.
TEST_F(EditorLayoutTest, TitleBarsNeverLieOverTheOpenEditorOrEachOther)
{
    for (const Display display : Sizes) {
        Open(display);
        const std::string size = std::to_string(static_cast<int>(display.Width)) + " x " +
                                 std::to_string(static_cast<int>(display.Height));
        ExpectChosenEditorInFront(display, "Material Library", "ArenaFloor", "Material");
        ExpectNoTitleBarPartlyCovered(size + ", Material");
        ExpectChosenEditorInFront(display, "Texture Library (2D)", "ArenaFloor", "Texture");
        ExpectNoTitleBarPartlyCovered(size + ", Texture");
        ExpectChosenEditorInFront(display, "Shader Library", "LitShader", "Shader");
        ExpectNoTitleBarPartlyCovered(size + ", Shader");
        ExpectChosenEditorInFront(display, "Mesh Library", "Arena", "Mesh");
        ExpectNoTitleBarPartlyCovered(size + ", Mesh");
        EXPECT_EQ(OpenEditor(), "Mesh") << size;

        // Collapsed, the last one leaves the inspector open; a title bar's
        // arrow opens its editor again, and it alone.
        ClickTitleBarArrow("Mesh");
        EXPECT_EQ(OpenEditor(), "") << size;
        EXPECT_EQ(TestSupport::WindowsInFrontOf(*Named("Entity"), Named("Entity")->Rect()), "") << size;
        ExpectNoTitleBarPartlyCovered(size + ", all collapsed");
        ClickTitleBarArrow("Material");
        m_Ui->Frame(2);
        EXPECT_EQ(OpenEditor(), "Material") << size;
        const ImGuiWindow* material = Named("Material");
        EXPECT_EQ(TestSupport::WindowsInFrontOf(*material, material->Rect()), "") << size;
        ExpectNoTitleBarPartlyCovered(size + ", Material by its arrow");
    }
}

// The pointer that chose an entry finds nothing of its editor under it, so
// the second click of a double-click removes nothing and changes nothing.
TEST_F(EditorLayoutTest, NothingOfAChosenEditorLiesUnderThePointerThatChoseIt)
{
    struct Entry {
        const char *List, *Name, *Editor;
    };
    const Entry entries[] = {{"Mesh Library", "Cube", "Mesh"},
                             {"Material Library", "ArenaFloor", "Material"},
                             {"Texture Library (2D)", "ArenaFloor", "Texture"},
                             {"Shader Library", "LitShader", "Shader"}};
    const auto listed = [&](const std::string& list) {
        std::vector<std::string> names;
        for (const ProbedRow& row : m_Ui->Rows())
            if (row.Window == list && row.Kind == RowKind::ListEntry)
                names.push_back(row.Label);
        return names;
    };
    for (const Display display : Sizes) {
        Open(display);
        for (const Entry& entry : entries) {
            const std::string when = std::to_string(static_cast<int>(display.Width)) + " x " +
                                     std::to_string(static_cast<int>(display.Height)) + ", " + entry.Name;
            ShowEntry(entry.List, entry.Name);
            const ImVec2 pointer = m_Ui->Row(entry.Name, entry.List).Center();
            m_Ui->Click(pointer);
            const ImGuiWindow* editor = Named(entry.Editor);
            ASSERT_FALSE(editor->Collapsed) << when;
            EXPECT_FALSE(editor->Rect().Contains(pointer)) << when << ": " << entry.Editor << " at "
                                                           << Describe(editor->Rect()) << " lies under the pointer";
            for (const ProbedRow& row : m_Ui->Rows()) {
                if (row.Window == entry.Editor) {
                    EXPECT_FALSE(ImRect(row.Min, row.Max).Contains(pointer)) << when << ": " << row.Label;
                }
            }
            m_Ui->Click(pointer); // deselected again

            const std::vector<std::string> before = listed(entry.List);
            m_Ui->DoubleClick(pointer);
            m_Ui->Frame(2);
            EXPECT_EQ(listed(entry.List), before) << when << ": a double-click changed the list";
            EXPECT_NE(m_Ui->FindRow(entry.Name, entry.List), nullptr) << when << ": removed by a double-click";
        }
        EXPECT_EQ(MeshLibrary::s_Meshes.count("Cube"), 1u);
    }
}

// The editor's layout in the game's window, as ImGui really lays it out: at
// every window size the windows start on the screen below the HUD's strip
// and leave the middle of a large window to the game; a library editor
// chosen from its list comes to the front, open, with its rows in view and
// its labels and values whole, and so does the inspector of an entity chosen
// after it; no title bar lies over what is open, and nothing of a chosen
// editor under the pointer that chose it; the windows follow a change of the
// window's size until the user moves one.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <imgui_internal.h>

#include "EditorLayoutFixture.h"
#include "Engine/library/MeshLibrary.h"
#include "support/LogCapture.h"
#include "support/RowsOnScreen.h"

using namespace EditorTests;
using namespace Engine;
using TestSupport::ShownRect;
using EditorUI::ProbedRow;
using EditorUI::RowKind;

TEST_F(EditorLayoutTest, AtEverySizeTheWindowsStartOnScreenBelowTheHudAndApart)
{
    for (const Display display : Sizes) {
        Open(display);
        ExpectOnScreenAndReachable(display, std::to_string(static_cast<int>(display.Width)));
        EXPECT_TRUE(Named("Material")->Collapsed) << "the library editors start as their title bars";
        EXPECT_FALSE(Named("Entity")->Collapsed);
    }
}

// The first frame already shows a start's layout, whatever the settings file
// kept open: the library editors stand as their title bars, the inspector is
// open, and in a low window the lists but the one in use stand as theirs.
TEST_F(EditorLayoutTest, TheFirstFrameStandsTheWindowsFoundOpenAsTheirTitleBars)
{
    std::string settings;
    for (const std::string& name : Windows)
        settings += "[Window][" + name + "]\nPos=300,100\nSize=400,300\nCollapsed=0\n\n";
    const char* const lists[] = {"Shader Library", "Texture Library (2D)", "Mesh Library"};
    for (const Display display : Sizes) {
        const std::string when = std::to_string(static_cast<int>(display.Width));
        Open(display, settings, 1);
        for (const char* editor : LibraryEditors)
            EXPECT_TRUE(Named(editor)->Collapsed) << when << ": " << editor;
        EXPECT_FALSE(Named("Entity")->Collapsed) << when;
        EXPECT_FALSE(Named("Material Library")->Collapsed) << when << ": the list in use";
        for (const char* list : lists)
            EXPECT_EQ(Named(list)->Collapsed, display.Height <= 400.0f) << when << ": " << list;
    }
}

// The main camera's combo shows its camera whole where it fits, and else its
// beginning with "...", never cut off inside the box.
TEST_F(EditorLayoutTest, TheMainCameraShowsWholeOrShortenedAtEverySize)
{
    const std::string camera = "Head (100002)";
    for (const Display display : Sizes) {
        const std::string when = std::to_string(static_cast<int>(display.Width));
        Open(display);
        const ProbedRow row = m_Ui->Row("Main Camera", "Scene Hierarchy");
        EXPECT_EQ(TestSupport::CutValue(row), "") << when << ": " << row.Value;
        const size_t dots = row.Value.size() >= 3 ? row.Value.size() - 3 : 0;
        const bool shortened = row.Value.substr(dots) == "..." && camera.compare(0, dots, row.Value, 0, dots) == 0;
        EXPECT_TRUE(row.Value == camera || (shortened && dots >= 4)) << when << ": " << row.Value;
        if (display.Width >= 960.0f) {
            EXPECT_EQ(row.Value, camera) << when;
        }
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

// A window chosen from a list or the tree stays in front in the frames after
// its click too, not only in those of the click: the list or the hierarchy
// clicked, and the inspector folded behind an editor, never come over it
// again while the user works in it.
TEST_F(EditorLayoutTest, AChosenWindowStaysInFrontInTheFramesAfterItsClick)
{
    for (const Display display : Sizes) {
        for (const char* chosen : {"Material", "Entity"}) {
            const std::string when = std::to_string(static_cast<int>(display.Width)) + ", " + chosen;
            Open(display);
            if (std::string(chosen) == "Material") {
                // The inspector is in front first, as after a click into it.
                m_Ui->Click(m_Ui->Row("Arena", "Scene Hierarchy").Center());
                ShowEntry("Material Library", "ArenaFloor");
                m_Ui->Click(m_Ui->Row("ArenaFloor", "Material Library").Center());
            } else {
                m_Ui->Click(m_Ui->Row("Head", "Scene Hierarchy").Center());
            }
            for (int frame = 1; frame <= 8; ++frame) {
                m_Ui->Frame();
                const ImGuiWindow* window = Named(chosen);
                ASSERT_FALSE(window->Collapsed) << when << ", frame " << frame;
                EXPECT_EQ(TestSupport::WindowsInFrontOf(*window, window->Rect()), "") << when << ", frame " << frame;
            }
        }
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

TEST_F(EditorLayoutTest, EveryListShowsAWholeEntryAt960x600AndTheListInUseOneAt640x400)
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

    // At 640 x 400, from a fresh start, the list in use (made so by a click
    // on its title bar) shows a whole entry at once, which a click chooses,
    // and "Renderer" shows every row.
    for (const char* name : Lists) {
        Open(Sizes[0]);
        m_Ui->Click(Named(name)->TitleBarRect().GetCenter());
        m_Ui->Frame(2);
        int shownAtOnce = 0;
        for (const ProbedRow& row : m_Ui->Rows())
            if (row.Window == name && row.Kind == RowKind::ListEntry && shownWhole(*Named(name), row))
                ++shownAtOnce;
        EXPECT_GE(shownAtOnce, 1) << "640 x 400: " << name << " in use shows no whole entry";
        const ImGuiWindow* renderer = Named("Renderer");
        for (const char* row : {"Renderer", "HDR", "Exposure", "Bloom", "Gamma Correction"}) {
            const ProbedRow shown = m_Ui->Row(row, "Renderer");
            const ImRect area(shown.Min, shown.Max);
            EXPECT_TRUE(renderer->InnerClipRect.Contains(area)) << "640 x 400: " << row << " at " << Describe(area);
            EXPECT_EQ(TestSupport::WindowsInFrontOf(*renderer, area), "") << "640 x 400: " << row;
        }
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
    const auto& entries = OneEntryOfEachList;
    for (const Display display : Sizes) {
        Open(display);
        const std::string size = std::to_string(static_cast<int>(display.Width)) + " x " +
                                 std::to_string(static_cast<int>(display.Height));
        // Each entry, then an entity (two in turn: a click on the selected one
        // would deselect it).
        const char* tags[] = {"Arena", "Head"};
        int turn = 0;
        for (const ChosenEntry& entry : entries) {
            ShowEntry(entry.List, entry.Name);
            m_Ui->Click(m_Ui->Row(entry.Name, entry.List).Center());
            ASSERT_EQ(OpenEditor(), entry.Editor) << size;
            const char* tag = tags[turn++ % 2];
            ChooseEntity(tag);
            ExpectInspectorInFront(tag, size + ", " + tag + " after " + entry.Editor, *m_Ui);
        }
        // All four editors chosen one after the other, then an entity.
        for (const ChosenEntry& entry : entries) {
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
        m_Ui->Frame(2); // the title bars at the foot go back to their places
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
    const ChosenEntry entries[] = {{"Mesh Library", "Cube", "Mesh"},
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
        for (const ChosenEntry& entry : entries) {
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

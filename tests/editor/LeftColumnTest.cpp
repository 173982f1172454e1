// The left column of the game's editor layout away from its common cases,
// as ImGui really lays it out: the tree usable in a low window, an editor
// below a hierarchy that stays usable, an editor the user moved out of the
// column, the title bars at the window's foot, a restart with an editor left
// open, and the rows of failed opens and saves. Where windows go is compared
// with fixed places: the column's rules, not the layout's own functions.
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <imgui_internal.h>

#include "EditorLayoutFixture.h"
#include "support/RowsOnScreen.h"

using namespace EditorTests;
using namespace Engine;
using EditorUI::ProbedRow;
using EditorUI::RowKind;
using TestSupport::ShownRect;

namespace {

// Where the window shows, in whole pixels, "collapsed" for a title bar.
std::string Place(const std::string& name)
{
    const ImGuiWindow* window = Named(name);
    if (!window)
        return "missing";
    const ImRect shown = ShownRect(*window);
    return std::to_string(static_cast<int>(shown.Min.x)) + "," + std::to_string(static_cast<int>(shown.Min.y)) + " " +
           std::to_string(static_cast<int>(shown.GetWidth())) + "x" +
           std::to_string(static_cast<int>(shown.GetHeight())) + (window->Collapsed ? " collapsed" : "");
}

struct Placed {
    const char* Window;
    const char* Place;
};

void ExpectPlaces(const std::vector<Placed>& expected, const std::string& when)
{
    for (const Placed& window : expected)
        EXPECT_EQ(Place(window.Window), window.Place) << when << ": " << window.Window;
}

// The region in which the tree scrolls, below the hierarchy's scene rows.
ImGuiWindow* TreeRegion()
{
    const ImGuiWindow* hierarchy = Named("Scene Hierarchy");
    return hierarchy && hierarchy->DC.ChildWindows.Size == 1 ? hierarchy->DC.ChildWindows[0] : nullptr;
}

// The tree's entries a user sees whole: in view of the tree's region and of
// the hierarchy, and covered by no window.
std::vector<ProbedRow> EntriesInView(const TestSupport::ImGuiHarness& ui)
{
    std::vector<ProbedRow> shown;
    const ImGuiWindow* hierarchy = Named("Scene Hierarchy");
    const ImGuiWindow* region = TreeRegion();
    if (!hierarchy || !region)
        return shown;
    for (const ProbedRow& row : ui.Rows()) {
        const ImRect area(row.Min, row.Max);
        if (row.Window == "Scene Hierarchy" && row.Kind == RowKind::TreeNode && region->InnerClipRect.Contains(area) &&
            hierarchy->InnerClipRect.Contains(area) && TestSupport::WindowsInFrontOf(*hierarchy, area) == "")
            shown.push_back(row);
    }
    return shown;
}

} // namespace

class LeftColumnTest : public EditorLayoutTest {
protected:
    void SetUp() override
    {
        EditorLayoutTest::SetUp();
        if (HasFatalFailure())
            return;
        // More entities than a low window's tree shows.
        for (const char* tag : {"Brazier", "Chest", "Door", "Torch", "Well"})
            CreateEntityWithID(m_Scene->GetRegistry(), tag, 0);
    }

    // Drags the window by its title bar by that much.
    void DragTitleBar(const std::string& name, ImVec2 by)
    {
        const ImRect bar = Named(name)->TitleBarRect();
        m_Ui->Drag(ImVec2(bar.Min.x + 60.0f, bar.GetCenter().y), by);
        m_Ui->Frame(2);
    }
};

// At 640 x 400 with the editors collapsed the tree shows three entities, and
// one is chosen with a click, nothing collapsed first; its inspector then
// covers the column, and collapsed it gives the tree back.
TEST_F(LeftColumnTest, AtTheSmallestSizeTheTreeShowsThreeEntitiesAndOneIsChosenAtOnce)
{
    Open(Sizes[0]);
    ExpectPlaces({{"Scene Hierarchy", "0,40 256x230"},
                  {"Material", "0,270 256x24 collapsed"},
                  {"Texture", "0,294 256x24 collapsed"},
                  {"Shader", "0,318 256x24 collapsed"},
                  {"Mesh", "0,342 256x24 collapsed"},
                  {"Entity", "0,366 256x34"}},
                 "640 x 400 at the start");
    const std::vector<ProbedRow> shown = EntriesInView(*m_Ui);
    ASSERT_GE(shown.size(), 3u) << m_Ui->Labels();
    EXPECT_EQ(shown[0].Label, "Arena");
    const ProbedRow heading = m_Ui->Row("Scene Hierarchy", "Scene Hierarchy");
    EXPECT_TRUE(TreeRegion()->InnerClipRect.Contains(ImRect(heading.Min, heading.Max))) << "the tree's heading";
    EXPECT_TRUE(Named("Scene Hierarchy")->InnerClipRect.Contains(
        ImRect(m_Ui->Row("Use Spectator").Min, m_Ui->Row("Use Spectator").Max)))
        << "the scene's rows stay in view";

    const std::string third = shown[2].Label;
    m_Ui->Click(shown[2].Center());
    ExpectInspectorInFront(third, "640 x 400, the third entry", *m_Ui);
    EXPECT_EQ(Place("Entity"), "0,40 256x360") << "the inspector covers the column";

    // Collapsed, it stands at the foot as its title bar, and the tree takes
    // the next choice at once.
    ClickTitleBarArrow("Entity");
    EXPECT_EQ(Place("Entity"), "0,366 256x24 collapsed");
    const std::vector<ProbedRow> again = EntriesInView(*m_Ui);
    ASSERT_GE(again.size(), 3u);
    m_Ui->Click(again[0].Center());
    ExpectInspectorInFront("Arena", "640 x 400, the first entry after a collapse", *m_Ui);
}

// In the smallest window the wheel brings every entity of the tree into view
// whole, and each list shows its heading first and scrolls to every entry.
TEST_F(LeftColumnTest, AtTheSmallestSizeEveryEntityAndEveryEntryIsReached)
{
    // Whether the row shows whole in its window's scrolling region, and no
    // window lies over it.
    const auto whole = [&](const std::string& window, const std::string& label) {
        ImGuiWindow* root = Named(window);
        const ImGuiWindow* region = root->DC.ChildWindows.Size == 1 ? root->DC.ChildWindows[0] : nullptr;
        const ProbedRow row = m_Ui->Row(label, window);
        const ImRect area(row.Min, row.Max);
        return region && region->InnerClipRect.Contains(area) && root->InnerClipRect.Contains(area) &&
               TestSupport::WindowsInFrontOf(*root, area) == "";
    };

    Open(Sizes[0]);
    m_Ui->MoveMouse(TreeRegion()->InnerClipRect.GetCenter());
    for (const char* tag : {"Arena", "Brazier", "Chest", "Door", "Head", "Torch", "Well"}) {
        for (int step = 0; step < 20 && !whole("Scene Hierarchy", tag); ++step) {
            m_Ui->Wheel(-1.0f);
            m_Ui->Frame();
        }
        EXPECT_TRUE(whole("Scene Hierarchy", tag)) << "the wheel brings " << tag << " into no view";
    }
    struct List {
        const char *Window, *Heading;
        std::vector<std::string> Entries;
    };
    std::vector<std::string> textures;
    for (const std::string& name : Texture2DLibrary::GetNames())
        textures.push_back(name);
    const List lists[] = {
        {"Material Library", "MaterialLibrary", MaterialLibrary::GetNames()},
        {"Shader Library", "ShaderLibrary", ShaderLibrary::GetNames()},
        {"Texture Library (2D)", "Texture Library (2D)", textures},
        {"Mesh Library", "Mesh Library", MeshLibrary::GetNames()},
    };
    for (const List& list : lists) {
        // A click on its title bar makes the list the one in use.
        m_Ui->Click(Named(list.Window)->TitleBarRect().GetCenter());
        m_Ui->Frame(2);
        const ProbedRow heading = m_Ui->Row(list.Heading, list.Window);
        const ImRect area(heading.Min, heading.Max);
        EXPECT_TRUE(Named(list.Window)->InnerClipRect.Contains(area)) << list.Window << " shows its heading first";
        EXPECT_EQ(TestSupport::WindowsInFrontOf(*Named(list.Window), area), "") << list.Window;
        for (const std::string& name : list.Entries) {
            ScrollIntoView(name, list.Window);
            EXPECT_TRUE(whole(list.Window, name)) << name << " of " << list.Window << " is not reached";
        }
    }
}

// At 960 x 600 an open Material or Texture editor stands below the
// hierarchy, not over it, its rows whole, the other title bars side by side
// at the foot; the hierarchy keeps its menu, its scene rows and its tree,
// from which an entity is chosen with nothing collapsed first.
TEST_F(LeftColumnTest, At960x600TheMaterialAndTextureEditorsStandBelowAUsableHierarchy)
{
    struct Case {
        const char *List, *Entry, *Editor;
        std::vector<Placed> Places;
    };
    const Case cases[] = {
        {"Material Library",
         "ArenaFloor",
         "Material",
         {{"Scene Hierarchy", "0,40 320x242"},
          {"Material", "0,282 430x294"},
          {"Texture", "0,576 80x24 collapsed"},
          {"Shader", "80,576 80x24 collapsed"},
          {"Mesh", "160,576 80x24 collapsed"},
          {"Entity", "240,576 80x24 collapsed"}}},
        {"Texture Library (2D)",
         "ArenaFloor",
         "Texture",
         {{"Scene Hierarchy", "0,40 320x214"},
          {"Material", "0,576 80x24 collapsed"},
          {"Texture", "0,254 500x322"},
          {"Shader", "80,576 80x24 collapsed"},
          {"Mesh", "160,576 80x24 collapsed"},
          {"Entity", "240,576 80x24 collapsed"}}},
    };
    const Display display = Sizes[1];
    for (const Case& each : cases) {
        Open(display);
        ExpectChosenEditorInFront(display, each.List, each.Entry, each.Editor);
        m_Ui->Click(m_Ui->Row(each.Entry, each.List).Center()); // chosen again after the deselecting click
        m_Ui->Frame(2);
        ExpectPlaces(each.Places, std::string("960 x 600, ") + each.Editor);
        ExpectNoTitleBarPartlyCovered(std::string("960 x 600, ") + each.Editor);

        const ImGuiWindow* hierarchy = Named("Scene Hierarchy");
        for (const char* row : {"File", "Main Camera", "Use Spectator", "Scene Hierarchy"}) {
            const ProbedRow shown = m_Ui->Row(row, "Scene Hierarchy");
            const ImRect area(shown.Min, shown.Max);
            // The menu lies in the menu bar, above what the window's rows fill.
            EXPECT_TRUE(hierarchy->InnerClipRect.Contains(area) || std::string(row) == "File")
                << each.Editor << ": " << row;
            EXPECT_EQ(TestSupport::WindowsInFrontOf(*hierarchy, area), "") << each.Editor << ": " << row;
        }
        ScrollIntoView("Door", "Scene Hierarchy");
        const ProbedRow door = m_Ui->Row("Door", "Scene Hierarchy");
        ASSERT_EQ(TestSupport::WindowsInFrontOf(*hierarchy, ImRect(door.Min, door.Max)), "") << each.Editor;
        m_Ui->Click(door.Center());
        ExpectInspectorInFront("Door", std::string("960 x 600, Door after ") + each.Editor, *m_Ui);
    }
}

// While a library editor is open the inspector stands as its title bar, on
// the screen and covered by nothing at every size, and its arrow gives the
// inspector back; at 960 x 600 the tree keeps two entities in view beside
// each editor.
TEST_F(LeftColumnTest, BesideAnOpenEditorTheInspectorsTitleBarAndTwoEntitiesStayInView)
{
    const auto& entries = OneEntryOfEachList;
    std::vector<Display> sizes(std::begin(Sizes), std::end(Sizes));
    sizes.push_back({720, 450});
    sizes.push_back({1024, 640});
    for (const Display display : sizes) {
        for (const ChosenEntry& entry : entries) {
            const std::string when = std::to_string(static_cast<int>(display.Width)) + " x " +
                                     std::to_string(static_cast<int>(display.Height)) + ", " + entry.Editor;
            Open(display);
            ShowEntry(entry.List, entry.Name);
            m_Ui->Click(m_Ui->Row(entry.Name, entry.List).Center());
            m_Ui->Frame(2);
            ASSERT_EQ(OpenEditor(), entry.Editor) << when;
            const ImGuiWindow* entity = Named("Entity");
            const ImRect bar = entity->TitleBarRect();
            EXPECT_TRUE(ImRect(0.0f, HudStrip, display.Width, display.Height).Contains(bar))
                << when << ": the inspector's title bar at " << Describe(bar);
            EXPECT_EQ(TestSupport::WindowsInFrontOf(*entity, bar), "") << when;
            if (display.Width == 960.0f) {
                EXPECT_GE(EntriesInView(*m_Ui).size(), 2u) << when;
            }
            ExpectNoTitleBarPartlyCovered(when);

            ClickTitleBarArrow("Entity");
            m_Ui->Frame(2);
            EXPECT_EQ(OpenEditor(), "") << when << ": the inspector's arrow";
            EXPECT_FALSE(Named("Entity")->Collapsed) << when;
            EXPECT_EQ(TestSupport::WindowsInFrontOf(*entity, entity->Rect()), "") << when;
        }
    }
}

// An editor the user moved out of the column, open or collapsed, leaves no
// gap in it: the title bars below it and the inspector close up, at any
// size, and the editor stays where the user put it.
TEST_F(LeftColumnTest, AnEditorMovedOutOfTheColumnLeavesNoGap)
{
    Open(Sizes[2]);
    ShowEntry("Material Library", "ArenaFloor");
    m_Ui->Click(m_Ui->Row("ArenaFloor", "Material Library").Center());
    ASSERT_EQ(Place("Material"), "0,260 430x394");
    DragTitleBar("Material", ImVec2(420.0f, -100.0f));
    const std::string put = Place("Material");
    ASSERT_EQ(put, "420,160 430x394");
    ExpectPlaces({{"Scene Hierarchy", "0,40 320x284"},
                  {"Texture", "0,324 320x24 collapsed"},
                  {"Shader", "0,348 320x24 collapsed"},
                  {"Mesh", "0,372 320x24 collapsed"},
                  {"Entity", "0,396 320x354"}},
                 "1280 x 750, Material moved out open");

    // A collapsed editor moved out too; and at a smaller size the column
    // closes up as well.
    DragTitleBar("Shader", ImVec2(500.0f, 200.0f));
    ExpectPlaces({{"Material", put.c_str()},
                  {"Shader", "500,548 320x24 collapsed"},
                  {"Scene Hierarchy", "0,40 320x284"},
                  {"Texture", "0,324 320x24 collapsed"},
                  {"Mesh", "0,348 320x24 collapsed"},
                  {"Entity", "0,372 320x378"}},
                 "1280 x 750, Shader moved out too");
    m_Ui->SetDisplay(ImVec2(Sizes[1].Width, Sizes[1].Height));
    m_Ui->Frame(2);
    ExpectPlaces({{"Scene Hierarchy", "0,40 320x242"},
                  {"Texture", "0,282 320x24 collapsed"},
                  {"Mesh", "0,306 320x24 collapsed"},
                  {"Entity", "0,330 320x270"}},
                 "960 x 600, both moved out");

    // The Texture editor chosen now stands in its place with the Mesh
    // editor's and the inspector's title bars at the foot.
    m_Ui->SetDisplay(ImVec2(Sizes[2].Width, Sizes[2].Height));
    m_Ui->Frame(2);
    ShowEntry("Texture Library (2D)", "ArenaFloor");
    m_Ui->Click(m_Ui->Row("ArenaFloor", "Texture Library (2D)").Center());
    ExpectPlaces({{"Scene Hierarchy", "0,40 320x222"},
                  {"Texture", "0,262 500x440"},
                  {"Mesh", "0,702 320x24 collapsed"},
                  {"Entity", "0,726 320x24 collapsed"}},
                 "1280 x 750, Texture chosen");
}

// The title bars after the open editor reach down to the window's foot, the
// last one ending there, and those before it stay above it: with each editor
// open in turn, at the game's size and at 960 x 600.
TEST_F(LeftColumnTest, TheTitleBarsAfterTheOpenEditorReachDownToTheWindowsFoot)
{
    struct Case {
        Display Size;
        const char *List, *Entry, *Editor;
        std::vector<Placed> Places;
    };
    const std::vector<Case> cases = {
        {Sizes[2],
         "Material Library",
         "ArenaFloor",
         "Material",
         {{"Scene Hierarchy", "0,40 320x220"},
          {"Material", "0,260 430x394"},
          {"Texture", "0,654 320x24 collapsed"},
          {"Shader", "0,678 320x24 collapsed"},
          {"Mesh", "0,702 320x24 collapsed"},
          {"Entity", "0,726 320x24 collapsed"}}},
        {Sizes[2],
         "Texture Library (2D)",
         "ArenaFloor",
         "Texture",
         {{"Scene Hierarchy", "0,40 320x220"},
          {"Material", "0,260 320x24 collapsed"},
          {"Texture", "0,284 500x394"},
          {"Shader", "0,678 320x24 collapsed"},
          {"Mesh", "0,702 320x24 collapsed"},
          {"Entity", "0,726 320x24 collapsed"}}},
        {Sizes[2],
         "Shader Library",
         "LitShader",
         "Shader",
         {{"Scene Hierarchy", "0,40 320x284"},
          {"Material", "0,324 320x24 collapsed"},
          {"Texture", "0,348 320x24 collapsed"},
          {"Shader", "0,372 500x330"},
          {"Mesh", "0,702 320x24 collapsed"},
          {"Entity", "0,726 320x24 collapsed"}}},
        {Sizes[1],
         "Shader Library",
         "LitShader",
         "Shader",
         {{"Scene Hierarchy", "0,40 320x220"},
          {"Material", "0,260 320x24 collapsed"},
          {"Texture", "0,284 320x24 collapsed"},
          {"Shader", "0,308 500x244"},
          {"Mesh", "0,552 320x24 collapsed"},
          {"Entity", "0,576 320x24 collapsed"}}},
        {Sizes[1],
         "Mesh Library",
         "Arena",
         "Mesh",
         {{"Scene Hierarchy", "0,40 320x220"},
          {"Material", "0,260 320x24 collapsed"},
          {"Texture", "0,284 320x24 collapsed"},
          {"Shader", "0,308 320x24 collapsed"},
          {"Mesh", "0,332 480x244"},
          {"Entity", "0,576 320x24 collapsed"}}},
    };
    for (const Case& each : cases) {
        const std::string when = std::to_string(static_cast<int>(each.Size.Width)) + " x " +
                                 std::to_string(static_cast<int>(each.Size.Height)) + ", " + each.Editor;
        Open(each.Size);
        ShowEntry(each.List, each.Entry);
        m_Ui->Click(m_Ui->Row(each.Entry, each.List).Center());
        m_Ui->Frame(2);
        ExpectPlaces(each.Places, when);
        ExpectNoTitleBarPartlyCovered(when);
    }
}

// Restarted with an editor left open (the settings file keeps it open), the
// program starts as on a first run: every editor a title bar in its place,
// the inspector open below them; an editor the user moved out of the column
// and left open comes back where it was put, as its title bar, and the
// column closes up without it.
TEST_F(LeftColumnTest, ARestartWithAnEditorLeftOpenStartsWithTheInspectorOpen)
{
    struct Case {
        Display Size;
        bool MoveOut;
        std::vector<Placed> Places;
    };
    const std::vector<Case> cases = {
        {Sizes[2],
         false,
         {{"Scene Hierarchy", "0,40 320x284"},
          {"Material", "0,324 320x24 collapsed"},
          {"Texture", "0,348 320x24 collapsed"},
          {"Shader", "0,372 320x24 collapsed"},
          {"Mesh", "0,396 320x24 collapsed"},
          {"Entity", "0,420 320x330"}}},
        {Sizes[0],
         false,
         {{"Scene Hierarchy", "0,40 256x230"},
          {"Material", "0,270 256x24 collapsed"},
          {"Texture", "0,294 256x24 collapsed"},
          {"Shader", "0,318 256x24 collapsed"},
          {"Mesh", "0,342 256x24 collapsed"},
          {"Entity", "0,366 256x34"}}},
        {Sizes[2],
         true,
         {{"Scene Hierarchy", "0,40 320x284"},
          {"Texture", "0,324 320x24 collapsed"},
          {"Material", "620,160 430x24 collapsed"},
          {"Shader", "0,348 320x24 collapsed"},
          {"Mesh", "0,372 320x24 collapsed"},
          {"Entity", "0,396 320x354"}}},
    };
    for (const Case& each : cases) {
        const std::string when = std::to_string(static_cast<int>(each.Size.Width)) + (each.MoveOut ? ", moved" : "");
        Open(Sizes[2]);
        ShowEntry("Material Library", "ArenaFloor");
        m_Ui->Click(m_Ui->Row("ArenaFloor", "Material Library").Center());
        if (each.MoveOut)
            DragTitleBar("Material", ImVec2(620.0f, -100.0f));
        ASSERT_FALSE(Named("Material")->Collapsed) << when;
        const std::string settings = ImGui::SaveIniSettingsToMemory();
        ASSERT_NE(settings.find("[Window][Material]"), std::string::npos) << settings;

        Open(each.Size, settings);
        ExpectPlaces(each.Places, when + " after a restart");
        if (!each.MoveOut)
            ExpectOnScreenAndReachable(each.Size, when + " after a restart");
    }
}

// Failed saves of long paths show as two rows of at most two lines each,
// the latest two, each with its file's name whole, so that the tree keeps its
// heading and entries in view; the whole path shows where the pointer rests
// on its row.
TEST_F(LeftColumnTest, LongFailedPathsBreakAtTheirSlashesAndLeaveTheTreeInView)
{
    const std::string folders = "/home/developer/projects/ember-vigil/levels/second-act/";
    const std::string first = folders + "cellars.scene";
    const std::string second = folders + "dusk.scene";
    Open(Sizes[2]);
    const size_t before = EntriesInView(*m_Ui).size();
    ASSERT_GE(before, 3u);

    const auto failureRows = [&] {
        std::vector<ProbedRow> rows;
        for (const ProbedRow& row : m_Ui->Rows())
            if (row.Window == "Scene Hierarchy" && row.Kind == RowKind::Text)
                rows.push_back(row);
        return rows;
    };
    // The end of the path (perhaps none of its folders) with its name whole,
    // then the reason (in one line perhaps cut at its end, after "..."), no
    // line but the last ending inside a folder's or the file's name, none
    // wider than the row's column.
    const auto expectBrokenAtSlashes = [&](const ProbedRow& row, const std::string& path, size_t lines) {
        const std::string name = path.substr(path.rfind('/') + 1);
        EXPECT_EQ(row.Parts.size(), lines) << row.Value;
        const size_t nameAt = row.Value.find(name + ": ");
        ASSERT_NE(nameAt, std::string::npos) << row.Value;
        std::string shownPath = row.Value.substr(0, nameAt + name.size());
        if (shownPath.rfind(".../", 0) == 0)
            shownPath = shownPath.substr(3);
        EXPECT_EQ(path.substr(path.size() - shownPath.size()), shownPath) << row.Value;
        const std::string reason = row.Value.substr(nameAt + name.size() + 2);
        EXPECT_TRUE(reason == "not found" || (lines == 1 && reason.size() > 3 &&
                                              reason.substr(reason.size() - 3) == "..." &&
                                              std::string("not found").rfind(reason.substr(0, reason.size() - 3), 0) == 0))
            << row.Value;
        for (size_t i = 0; i + 1 < row.Parts.size(); ++i)
            EXPECT_TRUE(row.Parts[i].Text.back() == '/' || row.Parts[i].Text.back() == ':')
                << row.Value << ": line " << row.Parts[i].Text;
        EXPECT_EQ(TestSupport::CutValue(row), "") << row.Value;
    };

    m_Panels->Hierarchy.ReportSave(first, false, "not found");
    m_Ui->Frame(2);
    std::vector<ProbedRow> rows = failureRows();
    ASSERT_EQ(rows.size(), 1u);
    expectBrokenAtSlashes(rows[0], first, 2);

    m_Panels->Hierarchy.ReportOpen(second, false, "not found");
    m_Ui->Frame(2);
    rows = failureRows();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].Label, "Save failed");
    EXPECT_EQ(rows[1].Label, "Open failed");
    expectBrokenAtSlashes(rows[0], first, 1);
    expectBrokenAtSlashes(rows[1], second, 1);
    const ProbedRow heading = m_Ui->Row("Scene Hierarchy", "Scene Hierarchy");
    EXPECT_TRUE(TreeRegion()->InnerClipRect.Contains(ImRect(heading.Min, heading.Max))) << "the tree's heading";
    EXPECT_GE(EntriesInView(*m_Ui).size(), 2u) << "the tree's entries";

    m_Ui->MoveMouse(rows[1].Parts[0].Center());
    m_Ui->Frame(2);
    const ImGuiWindow* tooltip = ImGui::FindWindowByName("##Tooltip_00");
    ASSERT_NE(tooltip, nullptr);
    EXPECT_TRUE(tooltip->Active) << "no tooltip over the row";

    m_Panels->Hierarchy.ReportSave("/home/developer/saved.scene", true);
    m_Ui->Frame(2);
    EXPECT_TRUE(failureRows().empty());
    EXPECT_EQ(EntriesInView(*m_Ui).size(), before);
}

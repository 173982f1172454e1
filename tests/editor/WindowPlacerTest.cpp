// The window placer's rules where they are easy to get wrong: only a drag or
// a resize by the user's pointer makes a window the user's (never ImGui's own
// corrections in a tiny window, nor a press that holds a window the layout
// moves, which a drag then moves from where it lies); a window laid out
// afresh for a new size shows its content from the top; a window the user
// placed stays whole on the screen and out of the HUD's strip in a window too
// small or too low for it, collapsed or chosen; and the settings file's lines
// of the layout, whole, in part or broken.
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <imgui_internal.h>

#include "EditorLayoutFixture.h"
#include "support/LogCapture.h"
#include "support/RowsOnScreen.h"

using namespace EditorTests;
using EditorUI::ProbedRow;
using EditorUI::RowKind;
using TestSupport::ShownRect;

namespace {

const Display GameSize{1280, 750};

std::string SizeName(Display display)
{
    return std::to_string(static_cast<int>(display.Width)) + " x " + std::to_string(static_cast<int>(display.Height));
}

// Every window as it shows, one a line: what a user sees of the layout.
std::string Layout()
{
    std::string text;
    for (const std::string& name : Windows) {
        const ImGuiWindow* window = Named(name);
        text += name + " " + (window ? Describe(ShownRect(*window)) + (window->Collapsed ? " collapsed" : "") : "none") +
                "\n";
    }
    return text;
}

// The settings file's section of the layout: what it keeps of the windows
// the user placed.
std::string LayoutSection(const std::string& settings)
{
    const size_t begin = settings.find("[EditorLayout]");
    if (begin == std::string::npos)
        return "";
    const size_t end = settings.find("\n[", begin);
    return settings.substr(begin, end == std::string::npos ? std::string::npos : end + 1 - begin);
}

} // namespace

class WindowPlacerTest : public EditorLayoutTest {
protected:
    // Drags the window by a part of its title bar away from its arrow, its
    // title and its close button, so that its top left corner lands there.
    void DragTitleBarTo(const std::string& name, ImVec2 corner)
    {
        const ImGuiWindow* window = Named(name);
        ASSERT_NE(window, nullptr) << name;
        const ImVec2 from(window->Pos.x + window->Size.x * 0.6f, window->Pos.y + 8.0f);
        m_Ui->Drag(from, ImVec2(corner.x - window->Pos.x, corner.y - window->Pos.y));
    }

    void Resize(Display display, int frames = 2)
    {
        m_Ui->SetDisplay(ImVec2(display.Width, display.Height));
        m_Ui->Frame(frames);
    }

    // Shows an entry of the list other than the one selected, so that a
    // click on it chooses rather than clears; "" when there is none.
    std::string ShowAnotherEntry(const std::string& list)
    {
        std::string entry;
        for (const ProbedRow& row : m_Ui->Rows())
            if (row.Window == list && row.Kind == RowKind::ListEntry && row.Value != "selected" && entry.empty())
                entry = row.Label;
        if (!entry.empty())
            ShowEntry(list, entry);
        return entry;
    }
};

// ImGui keeps a window no smaller than it can show, whatever a tiny display
// leaves it, and that is no move of the user's: a window shrunk to each size
// and grown back shows every window where a fresh start at each size puts it,
// and the settings file, written while small or after, marks none as placed.
TEST_F(WindowPlacerTest, ShrinkingTheWindowAndGrowingItBackLeavesEveryWindowToTheLayout)
{
    Open(GameSize);
    const std::string fresh = Layout();
    for (const Display small : {Display{1, 1}, Display{200, 150}, Display{560, 350}}) {
        const std::string when = SizeName(small);
        Open(small);
        const std::string freshSmall = Layout();

        Open(GameSize);
        Resize(small, 3);
        EXPECT_EQ(Layout(), freshSmall) << "shrunk to " << when;
        const std::string savedSmall = ImGui::SaveIniSettingsToMemory();
        EXPECT_EQ(LayoutSection(savedSmall), "") << "shrunk to " << when;
        Resize(GameSize, 3);
        EXPECT_EQ(Layout(), fresh) << "grown back from " << when;
        const std::string saved = ImGui::SaveIniSettingsToMemory();
        EXPECT_EQ(LayoutSection(saved), "") << "grown back from " << when;
        EXPECT_EQ(saved.find("MovedByUser"), std::string::npos) << saved;

        // Started again with either file, at the game's size.
        Open(GameSize, savedSmall);
        EXPECT_EQ(Layout(), fresh) << "restarted after closing at " << when;
        Open(GameSize, saved);
        EXPECT_EQ(Layout(), fresh) << "restarted after growing back from " << when;
    }
}

// A press holds a window where ImGui found it for as long as the button is
// down, also when the layout moves the window meanwhile (the game's window is
// resized, or the press opened an editor with a double-click on its title
// bar): without a drag that is no move of the user's, and the window goes
// where the layout puts it.
TEST_F(WindowPlacerTest, APressThatDoesNotDragPlacesNoWindow)
{
    const Display smaller{960, 600};
    Open(smaller);
    const std::string freshSmaller = Layout();

    Open(GameSize);
    const ImRect renderer = Named("Renderer")->Rect();
    m_Ui->MoveMouse(ImVec2(renderer.Min.x + 140.0f, renderer.Min.y + 8.0f));
    m_Ui->Frame();
    m_Ui->PressMouse();
    m_Ui->Frame(2);
    Resize(smaller, 3);
    m_Ui->ReleaseMouse();
    m_Ui->Frame(2);
    EXPECT_FALSE(EditorLayout::MovedByUser("Renderer"));
    EXPECT_EQ(Layout(), freshSmaller) << "resized while the Renderer's title bar was held";

    // The Material editor opened by its arrow, as the reference.
    Open(GameSize);
    ClickTitleBarArrow("Material");
    m_Ui->Frame(2);
    ASSERT_EQ(OpenEditor(), "Material");
    const std::string openedByArrow = Layout();

    Open(GameSize);
    const ImRect bar = Named("Material")->TitleBarRect();
    const ImVec2 middle(bar.Min.x + bar.GetWidth() * 0.6f, bar.GetCenter().y);
    ImGui::GetIO().MouseDoubleClickTime = 0.30f;
    m_Ui->Click(middle);
    m_Ui->PressMouse();
    m_Ui->Frame(4);
    m_Ui->ReleaseMouse();
    m_Ui->Frame(3);
    ImGui::GetIO().MouseDoubleClickTime = 0.0f;
    ASSERT_EQ(OpenEditor(), "Material") << "the double-click did not open it";
    EXPECT_FALSE(EditorLayout::MovedByUser("Material"));
    EXPECT_EQ(Layout(), openedByArrow) << "opened by a double-click held on its title bar";
    EXPECT_EQ(LayoutSection(ImGui::SaveIniSettingsToMemory()), "");
}

// A window the layout has just moved (the game's window was made smaller, or
// an editor opened above it) is dragged from where it now shows: it lands
// where the pointer took it, is the user's from then on, and stays there.
TEST_F(WindowPlacerTest, APressAndDragOnAWindowTheLayoutJustMovedPlacesItWhereItIsDropped)
{
    struct Case {
        const char* What;
        const char* Window;
        ImVec2 LaidOutAt; // where the layout moved it
        ImVec2 DroppedAt;
    };
    const Case cases[] = {
        {"made smaller", "Renderer", {640, 496}, {400, 200}},
        {"an editor opened", "Texture", {0, 654}, {600, 300}},
    };
    for (const Case& each : cases) {
        Open(GameSize);
        if (std::string(each.Window) == "Renderer") {
            Resize({960, 600});
        } else {
            ShowEntry("Material Library", "ArenaFloor");
            m_Ui->Click(m_Ui->Row("ArenaFloor", "Material Library").Center());
            ASSERT_EQ(OpenEditor(), "Material");
        }
        const ImGuiWindow* window = Named(each.Window);
        ASSERT_EQ(window->Pos.x, each.LaidOutAt.x) << each.What;
        ASSERT_EQ(window->Pos.y, each.LaidOutAt.y) << each.What;
        DragTitleBarTo(each.Window, each.DroppedAt);
        m_Ui->Frame(3);
        EXPECT_TRUE(EditorLayout::MovedByUser(each.Window)) << each.What;
        EXPECT_EQ(window->Pos.x, each.DroppedAt.x) << each.What;
        EXPECT_EQ(window->Pos.y, each.DroppedAt.y) << each.What;
    }

    // Opened by a double-click on its title bar, the Material editor grows
    // up from its bar while the second press holds it; dragged on, it moves
    // from where it now lies by as much as the pointer.
    Open(GameSize);
    const ImGuiWindow* material = Named("Material");
    const ImRect bar = material->TitleBarRect();
    const ImVec2 from(bar.Min.x + bar.GetWidth() * 0.6f, bar.GetCenter().y);
    ImGui::GetIO().MouseDoubleClickTime = 0.30f;
    m_Ui->Click(from);
    m_Ui->PressMouse();
    m_Ui->Frame(3);
    ImGui::GetIO().MouseDoubleClickTime = 0.0f;
    ASSERT_EQ(OpenEditor(), "Material");
    ASSERT_EQ(material->Pos.x, 0.0f);
    ASSERT_EQ(material->Pos.y, 260.0f);
    for (int step = 1; step <= 4; ++step) {
        m_Ui->MoveMouse(ImVec2(from.x + 75.0f * static_cast<float>(step), from.y + 10.0f * static_cast<float>(step)));
        m_Ui->Frame();
    }
    m_Ui->ReleaseMouse();
    m_Ui->Frame(3);
    EXPECT_TRUE(EditorLayout::MovedByUser("Material"));
    EXPECT_EQ(material->Pos.x, 300.0f);
    EXPECT_EQ(material->Pos.y, 300.0f);
}

// Scrolled in a small window to reach their last rows, the hierarchy (the
// window and its tree) and the lists (their entries) show from the top once
// the window is grown, their headings whole; and so do they, scrolled in the
// large window, once it is made small.
TEST_F(WindowPlacerTest, AfterAResizeTheWindowsShowTheirContentFromTheTop)
{
    const char* const scrolled[] = {"Scene Hierarchy", "Material Library", "Shader Library", "Texture Library (2D)",
                                    "Mesh Library"};
    const char* const headings[][2] = {{"Scene Hierarchy", "Scene Hierarchy"},
                                       {"Material Library", "MaterialLibrary"},
                                       {"Shader Library", "ShaderLibrary"},
                                       {"Texture Library (2D)", "Texture Library (2D)"},
                                       {"Mesh Library", "Mesh Library"}};
    // A tree longer than the hierarchy shows at either size.
    for (int pillar = 1; pillar <= 12; ++pillar)
        CreateEntityWithID(m_Scene->GetRegistry(), "Pillar " + std::to_string(pillar),
                           static_cast<std::uint32_t>(100100 + pillar));
    struct Resizing {
        Display From, To;
    };
    for (const Resizing resizing : {Resizing{{640, 400}, GameSize}, Resizing{GameSize, {640, 400}}}) {
        const std::string when = SizeName(resizing.From) + " to " + SizeName(resizing.To);
        Open(resizing.From);
        int scrolledAway = 0;
        // As far down as each goes (ImGui stops each at its end).
        for (const char* name : scrolled) {
            ImGuiWindow* window = Named(name);
            ImGui::SetScrollY(window, 1.0e5f);
            for (ImGuiWindow* region : window->DC.ChildWindows)
                ImGui::SetScrollY(region, 1.0e5f);
        }
        m_Ui->Frame(2);
        for (const char* name : scrolled) {
            const ImGuiWindow* window = Named(name);
            scrolledAway += window->Scroll.y > 0.0f;
            for (const ImGuiWindow* region : window->DC.ChildWindows)
                scrolledAway += region->Scroll.y > 0.0f;
        }
        ASSERT_GE(scrolledAway, 4) << when << ": too little scrolls before the resize";
        ASSERT_EQ(Named("Scene Hierarchy")->DC.ChildWindows.Size, 1) << when << ": the tree's region";
        ASSERT_GT(Named("Scene Hierarchy")->DC.ChildWindows[0]->Scroll.y, 0.0f) << when << ": the tree scrolls";

        Resize(resizing.To);
        for (const char* name : scrolled) {
            const ImGuiWindow* window = Named(name);
            EXPECT_EQ(window->Scroll.y, 0.0f) << when << ": " << name;
            for (const ImGuiWindow* region : window->DC.ChildWindows)
                EXPECT_EQ(region->Scroll.y, 0.0f) << when << ": a region of " << name;
        }
        // The headings show whole where there is room for them (in the
        // small window the hierarchy's tree starts below its foot).
        if (resizing.To.Height < GameSize.Height)
            continue;
        for (const auto& [window, heading] : headings) {
            const ProbedRow* row = m_Ui->FindRow(heading, window);
            ASSERT_NE(row, nullptr) << when << ": " << window << "\n" << m_Ui->Labels();
            EXPECT_TRUE(m_Ui->InView(*row)) << when << ": the heading of " << window << " is cut";
        }
    }

    // Minimised and shown again, the window was laid out for no other size:
    // what the user scrolled to stays.
    Open(GameSize);
    ImGuiWindow* entries = Named("Material Library")->DC.ChildWindows[0];
    ImGui::SetScrollY(entries, 1.0e5f);
    m_Ui->Frame(2);
    const float kept = entries->Scroll.y;
    ASSERT_GT(kept, 0.0f);
    Resize({0, 0});
    Resize(GameSize);
    EXPECT_EQ(entries->Scroll.y, kept) << "after the window was minimised";
}

// A restart with a library editor left open shows it as its title bar: where
// a fresh start puts it, or, placed by the user, where the user put it; the
// inspector is open beside the hierarchy, also when it was left collapsed.
TEST_F(WindowPlacerTest, ARestartWithAnEditorLeftOpenShowsItAsItsTitleBar)
{
    struct Case {
        const char* What;
        const char* Settings;
        const char* Editor;
        const char* Shown;
        const char* Inspector;
    };
    // The inspector stands below the column's title bars: one fewer when the
    // user moved an editor out of the column.
    const Case cases[] = {
        {"laid out", "[Window][Texture]\nPos=0,300\nSize=500,440\nCollapsed=0\n", "Texture",
         "(0, 348) - (320, 372) collapsed", "(0, 420) - (320, 750)"},
        {"laid out, the inspector collapsed",
         "[Window][Shader]\nPos=0,300\nSize=500,300\nCollapsed=0\n\n[Window][Entity]\nPos=0,420\nSize=320,330\n"
         "Collapsed=1\n",
         "Shader", "(0, 372) - (320, 396) collapsed", "(0, 420) - (320, 750)"},
        {"placed by the user",
         "[Window][Material]\nPos=700,300\nSize=430,394\nCollapsed=0\n\n"
         "[EditorLayout][Material]\nMovedByUser=1\nPos=700,300\nSize=430,394\n",
         "Material", "(700, 300) - (1130, 324) collapsed", "(0, 396) - (320, 750)"},
    };
    for (const Case& with : cases) {
        Open(GameSize, with.Settings);
        EXPECT_EQ(Describe(ShownRect(*Named(with.Editor))) + (Named(with.Editor)->Collapsed ? " collapsed" : ""),
                  with.Shown)
            << with.What;
        EXPECT_EQ(OpenEditor(), "") << with.What;
        EXPECT_EQ(Describe(ShownRect(*Named("Scene Hierarchy"))), "(0, 40) - (320, 324)") << with.What;
        EXPECT_EQ(Describe(ShownRect(*Named("Entity"))), with.Inspector) << with.What;
        EXPECT_FALSE(Named("Entity")->Collapsed) << with.What;
    }
}

// The Material editor, placed by the user at (700, 300) at the game's size,
// chosen in a window too small for it: it opens pulled in to lie wholly on
// the screen below the HUD's strip, made lower to fit, not where only its
// title bar would fit; collapsed, it keeps its own height from there; grown
// again, the window shows it where the user put it.
TEST_F(WindowPlacerTest, AChosenEditorTheUserPlacedLiesWhollyOnAWindowTooSmallForIt)
{
    Open(GameSize);
    ShowEntry("Material Library", "ArenaFloor");
    m_Ui->Click(m_Ui->Row("ArenaFloor", "Material Library").Center());
    ASSERT_EQ(OpenEditor(), "Material");
    ASSERT_EQ(Describe(Named("Material")->Rect()), "(0, 260) - (430, 654)") << "the open editor's place";
    DragTitleBarTo("Material", ImVec2(700.0f, 300.0f));
    ASSERT_TRUE(EditorLayout::MovedByUser("Material"));
    EXPECT_EQ(Describe(Named("Material")->Rect()), "(700, 300) - (1130, 694)");

    // An entity chosen: the editor stands as its title bar where it was put.
    ChooseEntity("Arena");
    EXPECT_EQ(Describe(ShownRect(*Named("Material"))), "(700, 300) - (1130, 324)");
    Resize({640, 400});
    EXPECT_EQ(Describe(ShownRect(*Named("Material"))), "(210, 300) - (640, 324)") << "collapsed at 640 x 400";
    EXPECT_TRUE(Named("Material")->Collapsed);

    // Chosen: from the frame it opens in, open only where it lies whole.
    const std::string entry = ShowAnotherEntry("Material Library");
    ASSERT_FALSE(entry.empty());
    m_Ui->MoveMouse(m_Ui->Row(entry, "Material Library").Center());
    m_Ui->Frame();
    m_Ui->PressMouse();
    for (int frame = 0; frame < 5; ++frame) {
        m_Ui->Frame();
        m_Ui->ReleaseMouse();
        if (!Named("Material")->Collapsed) {
            EXPECT_EQ(Describe(Named("Material")->Rect()), "(210, 40) - (640, 400)") << "frame " << frame;
        }
    }
    EXPECT_EQ(OpenEditor(), "Material");
    EXPECT_EQ(TestSupport::WindowsInFrontOf(*Named("Material"), Named("Material")->Rect()), "");

    Resize(GameSize);
    EXPECT_EQ(Describe(Named("Material")->Rect()), "(700, 300) - (1130, 694)") << "grown again";
    EXPECT_EQ(LayoutSection(ImGui::SaveIniSettingsToMemory()),
              "[EditorLayout][Material]\nMovedByUser=1\nPos=700,300\nSize=430,394\n\n");
}

// The Material editor's title bar dragged to the foot of the game's window:
// collapsed, its title bar stays whole at the foot of a smaller window; opened
// there, the whole editor is pulled up to show; collapsed again, it goes back
// down.
TEST_F(WindowPlacerTest, ACollapsedPlacedWindowAtTheFootKeepsItsTitleBarOnTheScreen)
{
    Open(GameSize);
    const ImGuiWindow* material = Named("Material");
    ASSERT_EQ(Describe(ImRect(material->Pos.x, material->Pos.y, material->Pos.x + material->SizeFull.x, material->Pos.y + material->SizeFull.y)), "(0, 324) - (320, 750)")
        << "the window of the title bar";
    DragTitleBarTo("Material", ImVec2(600.0f, 726.0f));
    ASSERT_TRUE(EditorLayout::MovedByUser("Material"));
    EXPECT_EQ(Describe(ShownRect(*Named("Material"))), "(600, 726) - (920, 750)");

    struct Step {
        Display Size;
        bool Open;
        const char* Shown;
    };
    const Step steps[] = {
        {{960, 600}, false, "(600, 576) - (920, 600)"},
        {{960, 600}, true, "(600, 174) - (920, 600)"},
        {GameSize, true, "(600, 324) - (920, 750)"},
        {GameSize, false, "(600, 726) - (920, 750)"},
        {{640, 400}, false, "(320, 376) - (640, 400)"},
        {{640, 400}, true, "(320, 40) - (640, 400)"},
    };
    for (const Step& step : steps) {
        const std::string when = SizeName(step.Size) + (step.Open ? ", open" : ", collapsed");
        Resize(step.Size);
        if ((OpenEditor() == "Material") != step.Open)
            ClickTitleBarArrow("Material");
        m_Ui->Frame(2);
        ASSERT_EQ(OpenEditor(), step.Open ? "Material" : "") << when;
        EXPECT_EQ(Describe(ShownRect(*Named("Material"))), step.Shown) << when;
    }
}

// "Renderer" dragged up into the HUD's strip shows below it; in a low window
// the strip is a quarter of the height, and the window keeps out of it as far
// as there is room, made lower to fit.
TEST_F(WindowPlacerTest, AWindowPlacedIntoTheHudsStripShowsBelowItInEveryHeight)
{
    Open(GameSize);
    ASSERT_EQ(Describe(Named("Renderer")->Rect()), "(960, 572) - (1280, 750)");
    DragTitleBarTo("Renderer", ImVec2(460.0f, 10.0f));
    ASSERT_TRUE(EditorLayout::MovedByUser("Renderer"));

    struct Case {
        Display Size;
        const char* Shown;
    };
    const Case cases[] = {
        {GameSize, "(460, 40) - (780, 218)"},   // below the 40-pixel strip
        {{1280, 160}, "(460, 40) - (780, 160)"}, // a strip of 40, and 120 below it
        {{1280, 120}, "(460, 30) - (780, 120)"}, // a quarter: 30
        {{1280, 60}, "(460, 15) - (780, 60)"},
        {{1280, 20}, "(460, 5) - (780, 37)"},   // no lower than ImGui shows a window
        {GameSize, "(460, 40) - (780, 218)"},
    };
    for (const Case& with : cases) {
        Resize(with.Size);
        EXPECT_EQ(Describe(Named("Renderer")->Rect()), with.Shown) << SizeName(with.Size);
    }
    EXPECT_EQ(LayoutSection(ImGui::SaveIniSettingsToMemory()),
              "[EditorLayout][Renderer]\nMovedByUser=1\nPos=460,10\nSize=320,178\n\n");
}

// The settings file's lines for "Renderer", as an earlier version wrote them,
// or edited by hand: a side of 0 or below, or one no screen reaches, is left
// out with a warning, and so is a line cut short; what the file does not give
// of where the user put the window comes from ImGui's own settings when they
// have it, and from where a fresh start puts it otherwise. The window shows
// whole, the user's, and is written back whole.
TEST_F(WindowPlacerTest, TheLayoutsSettingsLinesWholeInPartOrBroken)
{
    struct Case {
        const char* What;
        const char* Settings;
        const char* Shown;
        std::vector<std::string> Warnings;
        const char* Written;
    };
    const std::string mark = "[EditorLayout][Renderer]\nMovedByUser=1\n";
    const std::string section = "[EditorLayout][Renderer]\nMovedByUser=1\n";
    const Case cases[] = {
        {"whole", "Pos=500,300\nSize=300,200\n", "(500, 300) - (800, 500)", {}, "Pos=500,300\nSize=300,200\n"},
        {"a width of 0",
         "Pos=500,300\nSize=0,200\n",
         "(500, 300) - (820, 478)",
         {"the editor's layout line \"Size=0,200\" is not understood and is left out",
          "the editor's window \"Renderer\" is marked as placed by the user, but its size is not given; it is taken "
          "from the fresh layout"},
         "Pos=500,300\nSize=320,178\n"},
        {"a height of 0", "Pos=500,300\nSize=300,0\n", "(500, 300) - (820, 478)",
         {"\"Size=300,0\" is not understood", "its size is not given"}, "Pos=500,300\nSize=320,178\n"},
        {"a negative width", "Pos=500,300\nSize=-300,200\n", "(500, 300) - (820, 478)",
         {"\"Size=-300,200\" is not understood", "its size is not given"}, "Pos=500,300\nSize=320,178\n"},
        {"a width no screen reaches", "Pos=500,300\nSize=2000000,200\n", "(500, 300) - (820, 478)",
         {"\"Size=2000000,200\" is not understood", "its size is not given"}, "Pos=500,300\nSize=320,178\n"},
        {"larger than the screen", "Pos=500,300\nSize=30000,20000\n", "(0, 40) - (1280, 750)", {},
         "Pos=500,300\nSize=30000,20000\n"},
        {"left of the screen", "Pos=-500,300\nSize=300,200\n", "(0, 300) - (300, 500)", {},
         "Pos=-500,300\nSize=300,200\n"},
        {"a size cut short", "Pos=500,300\nSize=300\n", "(500, 300) - (820, 478)",
         {"\"Size=300\" is not understood", "its size is not given"}, "Pos=500,300\nSize=320,178\n"},
        {"no place", "Size=300,200\n", "(960, 550) - (1260, 750)", {"its place is not given"},
         "Pos=960,572\nSize=300,200\n"},
        {"neither place nor size", "", "(960, 572) - (1280, 750)", {"its place and size are not given"},
         "Pos=960,572\nSize=320,178\n"},
    };
    for (const Case& with : cases) {
        TestSupport::LogCapture log;
        Open(GameSize, mark + with.Settings);
        EXPECT_EQ(Describe(Named("Renderer")->Rect()), with.Shown) << with.What;
        for (const std::string& warning : with.Warnings)
            EXPECT_EQ(log.Count(warning), 1) << with.What << ": " << warning << "\n" << log.Text();
        EXPECT_EQ(log.Count("imgui.ini"), static_cast<int>(with.Warnings.size())) << with.What << "\n" << log.Text();
        EXPECT_EQ(LayoutSection(ImGui::SaveIniSettingsToMemory()), section + with.Written + "\n") << with.What;
    }

    // ImGui's own settings, for a file of an earlier version that kept no
    // rectangle of this side's, or where this side's is broken; none when
    // ImGui's has no size either.
    const std::string imGuis = "[Window][Renderer]\nPos=500,300\nSize=300,200\nCollapsed=0\n\n";
    const Case fromImGui[] = {
        {"only the mark", "", "(500, 300) - (800, 500)", {}, "Pos=500,300\nSize=300,200\n"},
        {"a width of 0", "Pos=600,100\nSize=0,200\n", "(500, 300) - (800, 500)", {"\"Size=0,200\" is not understood"},
         "Pos=500,300\nSize=300,200\n"},
    };
    for (const Case& with : fromImGui) {
        TestSupport::LogCapture log;
        Open(GameSize, imGuis + mark + with.Settings);
        EXPECT_EQ(Describe(Named("Renderer")->Rect()), with.Shown) << with.What;
        EXPECT_EQ(log.Count("imgui.ini"), static_cast<int>(with.Warnings.size())) << with.What << "\n" << log.Text();
        EXPECT_EQ(LayoutSection(ImGui::SaveIniSettingsToMemory()), section + with.Written + "\n") << with.What;
    }
    {
        TestSupport::LogCapture log;
        Open(GameSize, "[Window][Renderer]\nPos=500,300\nSize=0,0\nCollapsed=0\n\n" + mark);
        EXPECT_EQ(Describe(Named("Renderer")->Rect()), "(960, 572) - (1280, 750)") << "ImGui's with no size";
        EXPECT_EQ(log.Count("its place and size are not given"), 1) << log.Text();
    }

    // Not marked as placed: the window follows the layout, and the lines go.
    Open(GameSize, "[EditorLayout][Renderer]\nMovedByUser=0\nPos=500,300\nSize=300,200\n");
    EXPECT_EQ(Describe(Named("Renderer")->Rect()), "(960, 572) - (1280, 750)");
    EXPECT_EQ(LayoutSection(ImGui::SaveIniSettingsToMemory()), "");
}

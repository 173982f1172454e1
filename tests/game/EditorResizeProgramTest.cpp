// The real program's editor through changes of its window's size, made as a
// window manager makes them: shrunk to sizes the editor cannot lay itself out
// in and grown back, and then closed and started again, it shows the layout
// of a fresh start, and its settings file marks no window as placed by the
// user.
#include <map>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "EditorProgram.h"

using namespace EditorProgram;

namespace {

// What the editor's layout shows a user: where each window draws its rows,
// in order, and which rows each window draws. Rows scrolled or laid out
// elsewhere show here as other places. (Which row stands where may change:
// a resize makes the framebuffers' textures anew, and the texture list shows
// its entries in the library's hash order.)
std::string Layout(const Frame& frame)
{
    std::map<std::string, std::multiset<std::string>> labels;
    std::string text;
    for (const Row& row : frame.Rows) {
        text += row.Window + " at " + std::to_string(static_cast<int>(row.Area.X0)) + ", " +
                std::to_string(static_cast<int>(row.Area.Y0)) + " - " + std::to_string(static_cast<int>(row.Area.X1)) +
                ", " + std::to_string(static_cast<int>(row.Area.Y1)) + "\n";
        labels[row.Window].insert(row.Label);
    }
    for (const auto& [window, rows] : labels) {
        text += window + ":";
        for (const std::string& label : rows)
            text += " " + label + ";";
        text += "\n";
    }
    return text;
}

} // namespace

class EditorResizeProgramSerial : public EditorProgramSerial {
protected:
    // The layout once it has settled: the same in two frames one after the
    // other (a resize reaches the program in its next frame, the windows
    // drawn before one that changed follow a frame later).
    std::string SettledLayout()
    {
        std::string last;
        int lastFrame = -1;
        std::string settled;
        WaitFor([&](const Frame& frame) {
            if (frame.Number == lastFrame || frame.Rows.empty())
                return false;
            const std::string now = Layout(frame);
            const bool same = now == last && frame.Number == lastFrame + 1;
            last = now;
            lastFrame = frame.Number;
            if (same)
                settled = now;
            return same;
        });
        return settled;
    }

    // Resizes the window and waits until the program has drawn a few frames
    // at the new size.
    void ResizeTo(int width, int height)
    {
        m_X.Resize(m_Window, width, height);
        Frames(4);
        int shownWidth = 0, shownHeight = 0;
        m_X.Size(m_Window, shownWidth, shownHeight);
        EXPECT_EQ(shownWidth, width);
        EXPECT_EQ(shownHeight, height);
    }

    // F4, until the editor has drawn its lists.
    void ShowEditor()
    {
        const auto drawn = [](const Frame& now) { return now.Find("ArenaFloor", ListEntryRow, "Material Library"); };
        m_Input->Key(F4, true);
        const Frame frame = WaitFor(drawn, 120s);
        m_Input->Key(F4, false);
        ASSERT_TRUE(drawn(frame)) << TestSupport::ReadFile(RowFile()) << m_Program->Output();
    }
};

TEST_F(EditorResizeProgramSerial, ShrunkGrownBackAndStartedAgainTheEditorShowsTheLayoutOfAFreshStart)
{
    m_Folder.Write("config.yaml", "window: {width: 1280, height: 750}\n");
    ASSERT_TRUE(Start());
    ASSERT_NO_FATAL_FAILURE(ShowEditor());
    const std::string fresh = SettledLayout();
    ASSERT_FALSE(fresh.empty());
    Shot("resize-1-fresh");

    struct Size {
        int Width, Height;
    };
    for (const Size small : {Size{560, 350}, Size{200, 150}, Size{1, 1}}) {
        const std::string when = std::to_string(small.Width) + " x " + std::to_string(small.Height);
        ResizeTo(small.Width, small.Height);
        if (small.Width > 1)
            Shot("resize-2-at-" + std::to_string(small.Width));
        ResizeTo(1280, 750);
        EXPECT_EQ(SettledLayout(), fresh) << "grown back from " << when;
    }
    Shot("resize-3-grown-back");
    ResizeTo(640, 400);
    SettledLayout();
    Shot("resize-4-at-640");
    ResizeTo(1280, 750);
    EXPECT_EQ(SettledLayout(), fresh) << "grown back from 640 x 400";

    ExpectCleanExitOnClose();
    const std::string settings = TestSupport::ReadFile(m_Folder.Path() / "imgui.ini");
    EXPECT_NE(settings.find("[Window][Renderer]"), std::string::npos) << "no settings written:\n" << settings;
    EXPECT_EQ(settings.find("[EditorLayout]"), std::string::npos) << settings;
    EXPECT_EQ(settings.find("MovedByUser"), std::string::npos) << settings;

    ASSERT_TRUE(Start());
    ASSERT_NO_FATAL_FAILURE(ShowEditor());
    EXPECT_EQ(SettledLayout(), fresh) << "started again";
    Shot("resize-5-restarted");
    ExpectCleanExitOnClose();
}

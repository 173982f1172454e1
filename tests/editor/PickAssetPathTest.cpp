/*
 * Checks how a file chosen in a dialog becomes a path relative to the working folder. Each test
 * runs inside a temporary project folder made the current path, scripts the chooser's answer, and
 * then calls EditorUI::PickAssetPath directly or through the button of a path row. A file outside
 * the folder and a cancelled dialog both give an empty string, and the captured log tells them
 * apart, since only the former warns. A path row takes the empty string as a reason to keep its
 * value.
 */
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "Engine/editor/EditorUI.h"
#include "support/ImGuiHarness.h"
#include "support/LogCapture.h"
#include "support/ScriptedChooser.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

// Description and pattern are each ended by a null, and the literal's own terminator adds a second
// one that closes the list. It must stay a char array: a std::string made from it would stop after
// the description.
constexpr char ImageFilter[] = "PNG (*.png)\0*.png\0";

// The game runs in a project folder whose own path holds "assets" elsewhere,
// next to a sibling folder whose name starts like it.
class PickAssetPathTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_Previous = fs::current_path();
        // Resolved first, so that a link in the temporary folder's path does not make the project
        // differ from the path the system reports as current.
        project = fs::weakly_canonical(root.Path()) / "gameassets" / "project";
        for (const char* file : {"assets/textures/a.png", "a.png", "myassets/b.png"})
            Touch(project / file);
        Touch(project.parent_path() / "project2" / "assets" / "c.png");
        Touch(fs::weakly_canonical(elsewhere.Path()) / "assets" / "d.png");
        // Comes last because the folder must exist by now; creating the files above made it.
        fs::current_path(project);
    }
    // Leaves the project before the TempDir members are destroyed, so that the process does not
    // stand in a folder that is going away, and later tests start where this one did.
    void TearDown() override { fs::current_path(m_Previous); }

    static void Touch(const fs::path& file)
    {
        fs::create_directories(file.parent_path());
        std::ofstream(file) << "png";
    }

    TestSupport::TempDir root;
    TestSupport::TempDir elsewhere;
    fs::path project;
    TestSupport::ScriptedChooser chooser;
    TestSupport::LogCapture log;

private:
    fs::path m_Previous;
};

} // namespace

TEST_F(PickAssetPathTest, GivesThePathRelativeToTheWorkingFolderOrNothing)
{
    const struct {
        fs::path chosen;
        const char* expected;
    } cases[] = {
        {project / "assets/textures/a.png", "assets/textures/a.png"},
        {project / "a.png", "a.png"},
        {project / "myassets/b.png", "myassets/b.png"}, // not from the "assets" inside "myassets"
        {project / "assets/../assets/textures/a.png", "assets/textures/a.png"},
        {project.parent_path() / "project2/assets/c.png", ""}, // a sibling that starts with the same name
        {fs::weakly_canonical(elsewhere.Path()) / "assets/d.png", ""},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.chosen.string());
        // The log keeps the messages of earlier rows, so a row's own warning shows only as growth
        // past this number. The sixth row needs this, as the fifth has already left a matching
        // message.
        const int warnings = static_cast<int>(log.Warnings().size());
        chooser.Choose(row.chosen.string());
        EXPECT_EQ(EditorUI::PickAssetPath(ImageFilter), row.expected);
        const bool outside = std::string(row.expected).empty();
        EXPECT_EQ(log.Count("lies outside the working folder") > 0 && static_cast<int>(log.Warnings().size()) > warnings,
                  outside)
            << log.Text();
    }
    EXPECT_EQ(chooser.Calls(), 6);
}

TEST_F(PickAssetPathTest, ACancelledDialogGivesNothingAndLogsNothing)
{
    chooser.Cancel();
    EXPECT_EQ(EditorUI::PickAssetPath(ImageFilter), "");
    EXPECT_EQ(chooser.Calls(), 1);
    EXPECT_TRUE(log.Warnings().empty()) << log.Text();
}

TEST_F(PickAssetPathTest, PathRowStoresThePickedPathAndKeepsTheValueOtherwise)
{
    TestSupport::ImGuiHarness ui;
    std::string path = "assets/textures/old.png";
    int pressed = 0;
    // The row returns true in the frame its button is pressed, so the sum over all frames counts
    // presses, whatever the dialog gave back.
    ui.SetContent([&] { pressed += EditorUI::PathInputRow("Path", &path, ImageFilter); });
    ui.Frame();
    const EditorUI::ProbedRow row = ui.Row("Path");
    EXPECT_EQ(row.Value, "assets/textures/old.png");
    ASSERT_NE(row.Part("..."), nullptr);
    ASSERT_NE(row.Part("field"), nullptr);

    chooser.Cancel();
    ui.Click(row.Part("...")->Center());
    EXPECT_EQ(pressed, 1);
    EXPECT_EQ(path, "assets/textures/old.png");

    // A press that yields no usable path still counts as a press, so a caller cannot take the
    // row's result to mean that the path changed.
    chooser.Choose((project.parent_path() / "project2/assets/c.png").string());
    ui.Click(row.Part("...")->Center());
    EXPECT_EQ(pressed, 2);
    EXPECT_EQ(path, "assets/textures/old.png");

    chooser.Choose((project / "assets/textures/a.png").string());
    ui.Click(row.Part("...")->Center());
    EXPECT_EQ(pressed, 3);
    EXPECT_EQ(path, "assets/textures/a.png");

    // Typed and confirmed with Enter: stored, but the row reports no press.
    ui.Click(row.Part("field")->Center());
    ui.Type("x");
    ui.TapKey(ImGuiKey_Enter);
    // The typed letter lands at the end of the old value. No such file exists in the project, so
    // typed text is stored without a look at the disk.
    EXPECT_EQ(path, "assets/textures/a.pngx");
    EXPECT_EQ(pressed, 3);
    EXPECT_EQ(chooser.Calls(), 3);
}

// The row of a file that could not be opened or saved: at most its lines, the
// file's name whole where it fits and shortened in its middle where not, its
// folder where there is room, the reason after it, the same in every frame.
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Engine/editor/EditorUI.h"
#include "support/ImGuiHarness.h"
#include "support/RowsOnScreen.h"

using TestSupport::ImGuiHarness;

namespace {

float WidthOf(const std::string& text)
{
    return ImGui::CalcTextSize(text.c_str()).x;
}

bool EndsWith(const std::string& text, const std::string& end)
{
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// One "Save failed" row in a window `width` wide (with its scrollbar, which
// the row leaves room for anyway), and the width of its value column.
struct RowInWindow {
    std::string Path;
    std::string Reason;
    size_t Lines = 2;
    float Width = 320.0f;
    float Column = 0.0f;

    void Show(ImGuiHarness& ui)
    {
        ui.SetContent(
            [this] {
                ImGui::SetNextWindowPos(ImVec2(0.0f, 0.0f));
                ImGui::SetNextWindowSize(ImVec2(Width, 300.0f));
                ImGui::Begin("Failures", nullptr, ImGuiWindowFlags_AlwaysVerticalScrollbar);
                ImGui::PushID("measure");
                ImGui::Columns(2, nullptr, false);
                ImGui::SetColumnWidth(0, EditorUI::LabelWidth);
                ImGui::NextColumn();
                Column = ImGui::GetContentRegionAvail().x;
                ImGui::Columns(1);
                ImGui::PopID();
                EditorUI::FailedFileRow("Save failed", Path, Reason, Lines);
                ImGui::End();
            },
            ImGuiHarness::ContentWindow::None);
    }

    // The window width that gives the value column that width. ImGui rounds
    // a window's columns to whole pixels, so one window width may give the
    // column of its neighbour: the width is stepped until the column is the
    // one asked for.
    void SetColumn(ImGuiHarness& ui, float column)
    {
        ui.Frame();
        for (int step = 0; step < 8 && std::abs(Column - column) > 0.01f; ++step) {
            Width += column - Column;
            ui.Frame();
        }
    }
};

std::vector<std::string> LinesOf(const EditorUI::ProbedRow& row)
{
    std::vector<std::string> lines;
    for (const EditorUI::ProbedPart& part : row.Parts)
        lines.push_back(part.Text);
    return lines;
}

} // namespace

// Every width from the narrowest column the editor's windows give (a window
// of 256 pixels at 640 x 400) up, names of 1 to 200 characters, with and
// without folders and extensions, in one line and in two.
TEST(FailedFileRow, KeepsToItsLinesShowsTheNameWholeWhereItFitsAndBreaksTheSameInEveryFrame)
{
    ImGuiHarness ui;
    RowInWindow shown;
    shown.Show(ui);
    const std::vector<std::string> folders = {"", "/", "levels/", "/home/developer/ember-vigil/levels/"};
    const std::vector<std::string> reasons = {"not found", "YAML error on line 2"};
    for (size_t length : {1u, 2u, 5u, 9u, 14u, 20u, 30u, 45u, 70u, 100u, 150u, 200u}) {
        for (const char* extension : {".scene", ""}) {
            std::string name;
            for (size_t i = 0; name.size() + std::string(extension).size() < length; ++i)
                name += static_cast<char>(i % 7 == 6 ? '_' : 'a' + i % 26);
            name += extension;
            name = name.substr(name.size() > length ? name.size() - length : 0);
            for (const std::string& folder : folders)
                for (const std::string& reason : reasons)
                    for (size_t lines : {1u, 2u})
                        for (float width = 256.0f; width <= 720.0f; width += 58.0f) {
                            shown.Path = folder + name;
                            shown.Reason = reason;
                            shown.Lines = lines;
                            shown.Width = width;
                            ui.Frame(2);
                            const EditorUI::ProbedRow row = ui.Row("Save failed");
                            const std::vector<std::string> first = LinesOf(row);
                            const float column = shown.Column;
                            SCOPED_TRACE("\"" + shown.Path + "\", " + reason + ", " + std::to_string(lines) +
                                         " lines, column " + std::to_string(column) + ": " + row.Value);
                            ASSERT_GE(first.size(), 1u);
                            EXPECT_LE(first.size(), lines);
                            EXPECT_EQ(TestSupport::CutValue(row), "");
                            for (const std::string& line : first) {
                                EXPECT_LE(WidthOf(line), column) << line;
                                EXPECT_NE(line.find_first_not_of(' '), std::string::npos) << "an empty line";
                                EXPECT_NE(line, "/") << "a lone slash";
                            }
                            // The name whole, then the reason, where both fit a line (a
                            // file at the root keeps its slash).
                            const std::string whole = folder == "/" ? "/" + name : name;
                            if (lines == 2 && WidthOf(whole + ":") <= column && WidthOf(reason) <= column) {
                                EXPECT_TRUE(EndsWith(row.Value, whole + ": " + reason));
                                const size_t at = row.Value.size() - (whole + ": " + reason).size();
                                const std::string before = row.Value.substr(0, at);
                                // Whatever stands before it is the path's own folders, or
                                // their end after "...".
                                EXPECT_TRUE(before.empty() || EndsWith(folder, before) ||
                                            (before.rfind(".../", 0) == 0 && EndsWith(folder, before.substr(3))))
                                    << before;
                            }
                            // Its folder, where ".../folder/" and the name fit a line.
                            if (lines == 2 && folder.size() > 1 && WidthOf(reason) <= column &&
                                WidthOf(".../levels/" + name + ":") <= column) {
                                EXPECT_NE(row.Value.find("levels/" + name + ":"), std::string::npos);
                            }
                            // A name too wide for a line, shortened in its middle, its extension kept.
                            if (lines == 2 && WidthOf(whole + ":") > column && *extension &&
                                WidthOf("a...a.scene:") <= column) {
                                EXPECT_NE(first[0].find("..."), std::string::npos);
                                EXPECT_TRUE(EndsWith(first[0], ".scene:")) << first[0];
                                EXPECT_EQ(first[0][0], whole[0]) << first[0];
                            }
                            // The same again in the next frame.
                            ui.Frame();
                            EXPECT_EQ(LinesOf(ui.Row("Save failed")), first);
                            if (::testing::Test::HasFailure())
                                return;
                        }
        }
    }
}

// At the edges: the folder shows once ".../folder/" and the name fit a line
// (the reason below them), and a pixel less shows the name alone; a long
// name of a file at the root keeps its slash, never on a line of its own.
TEST(FailedFileRow, ShowsTheFolderFromTheWidthItFitsAndNoLoneSlash)
{
    ImGuiHarness ui;
    RowInWindow shown;
    shown.Path = "/home/developer/ember-vigil/levels/arena.scene";
    shown.Reason = "not found";
    shown.Show(ui);
    ui.Frame(); // the font is set up in the first frame
    const float fits = WidthOf(".../levels/arena.scene:");
    shown.SetColumn(ui, fits);
    ASSERT_NEAR(shown.Column, fits, 0.01f);
    EXPECT_EQ(LinesOf(ui.Row("Save failed")), (std::vector<std::string>{".../levels/arena.scene:", "not found"}));
    shown.SetColumn(ui, fits - 1.0f);
    EXPECT_EQ(LinesOf(ui.Row("Save failed")), (std::vector<std::string>{"arena.scene:", "not found"}));
    shown.SetColumn(ui, WidthOf("/home/developer/ember-vigil/levels/arena.scene:"));
    EXPECT_EQ(LinesOf(ui.Row("Save failed")),
              (std::vector<std::string>{"/home/developer/ember-vigil/levels/arena.scene:", "not found"}));

    shown.Path = "/first_very_long_file_name_for_a_failed_save.yaml";
    shown.Reason = "a folder";
    shown.SetColumn(ui, WidthOf("first_very_long_file"));
    const std::vector<std::string> lines = LinesOf(ui.Row("Save failed"));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].rfind("/firs", 0), 0u) << lines[0];
    EXPECT_TRUE(EndsWith(lines[0], "save.yaml:")) << lines[0];
    EXPECT_NE(lines[0].find("..."), std::string::npos) << lines[0];
    EXPECT_EQ(lines[1], "a folder");
}

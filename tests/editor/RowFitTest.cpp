// Rows stay inside a narrow window, as the editor's windows are without docking.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Engine/editor/EditorUI.h"
#include "support/ImGuiHarness.h"
#include "support/RowsOnScreen.h"

using TestSupport::ImGuiHarness;

namespace {

// Shows the text row "Save failed" holding `text` alone in a window `width`
// wide, as they are at each frame, and sets `column` to the width of the
// value column ImGui gives a row there: what a line may fill.
void ShowTextRowInWindow(ImGuiHarness& ui, const std::string& text, const float& width, float& column)
{
    // The frames run after this returns: the lambda holds the caller's variables.
    ui.SetContent(
        [text = &text, width = &width, column = &column] {
            ImGui::SetNextWindowPos(ImVec2(0.0f, 0.0f));
            ImGui::SetNextWindowSize(ImVec2(*width, 600.0f));
            ImGui::Begin("Narrow", nullptr, ImGuiWindowFlags_NoScrollbar);
            ImGui::PushID("measure");
            ImGui::Columns(2, nullptr, false);
            ImGui::SetColumnWidth(0, EditorUI::LabelWidth);
            ImGui::NextColumn();
            *column = ImGui::GetContentRegionAvail().x;
            ImGui::Columns(1);
            ImGui::PopID();
            EditorUI::TextRow("Save failed", *text);
            ImGui::End();
        },
        ImGuiHarness::ContentWindow::None);
}

} // namespace

TEST(RowFit, EveryWidgetFillsTheValueColumnAndStaysInsideTheWindow)
{
    ImGuiHarness ui;
    float colour[3] = {0.25f, 0.5f, 0.75f};
    float speed = 1.0f;
    std::string path = "assets/objects/cube.obj";
    std::string name = "Cube";
    std::string mesh = "Cube";
    const float width = 340.0f;
    ui.SetContent(
        [&] {
            ImGui::SetNextWindowPos(ImVec2(20.0f, 10.0f));
            ImGui::SetNextWindowSize(ImVec2(width, 400.0f));
            ImGui::Begin("Narrow");
            EditorUI::DragFloat3Row("Colour", colour, 0.0f, 1.0f, 0.01f);
            EditorUI::DragFloatRow("Speed", &speed, 0.0f, 10.0f, 0.1f);
            EditorUI::PathInputRow("Path", &path, "OBJ (*.obj)\0*.obj\0");
            EditorUI::InputTextRow("Name", &name);
            EditorUI::ComboValueRow("Mesh", &mesh, {"Cube", "Sphere"});
            ImGui::End();
        },
        ImGuiHarness::ContentWindow::None);
    ui.Frame(2);

    const float right = 20.0f + width - ImGui::GetStyle().WindowPadding.x;
    for (const char* label : {"Colour", "Speed", "Path", "Name", "Mesh"}) {
        const EditorUI::ProbedRow row = ui.Row(label);
        EXPECT_GE(row.Min.x, 20.0f + EditorUI::LabelWidth) << label;
        EXPECT_LE(row.Max.x, right + 0.5f) << label;
        EXPECT_GT(row.Max.x, right - 40.0f) << label << " fills its column";
    }
    EXPECT_LE(ui.Row("Colour").Part("Z")->Max.x, right + 0.5f);
    const EditorUI::ProbedRow pathRow = ui.Row("Path");
    EXPECT_LE(pathRow.Part("...")->Max.x, right + 0.5f) << "the button beside the path is on screen";
    EXPECT_LT(pathRow.Part("field")->Max.x, pathRow.Part("...")->Min.x);
}

// ImGui's own wrapping breaks after a full stop, inside a number; a text row
// breaks only at blanks, or inside a word wider than the whole column.
TEST(RowFit, ATextRowBreaksOnlyBetweenItsValues)
{
    ImGuiHarness ui;
    ui.SetContent(
        [&] {
            ImGui::SetNextWindowPos(ImVec2(0.0f, 0.0f));
            ImGui::SetNextWindowSize(ImVec2(320.0f, 400.0f));
            ImGui::Begin("Narrow");
            EditorUI::TextRow("IntensityDelta", "-0.0791269 0.0123457 -0.0456789");
            EditorUI::TextRow("Note", "DynamicConvexComponent must be created after the TransformComponent");
            ImGui::End();
        },
        ImGuiHarness::ContentWindow::None);
    ui.Frame(2);

    const EditorUI::ProbedRow delta = ui.Row("IntensityDelta");
    ASSERT_GE(delta.Parts.size(), 2u) << "the three numbers do not fit one line of the column";
    for (const EditorUI::ProbedPart& line : delta.Parts)
        EXPECT_TRUE(line.Text.front() == '-' || line.Text.front() == '0') << "a line starts inside a number: " << line.Text;
    EXPECT_EQ(TestSupport::CutValue(delta), "");
    const EditorUI::ProbedRow note = ui.Row("Note");
    EXPECT_EQ(TestSupport::CutValue(note), "");
    for (const EditorUI::ProbedPart& line : note.Parts)
        EXPECT_LE(line.Max.x, 320.0f - ImGui::GetStyle().WindowPadding.x + 0.5f) << line.Text;
}

// Whatever blanks a text holds and however narrow its column, a text row
// shows the text's words whole and in order, in lines that fit, with no
// empty line but for a line of the text that holds no word.
TEST(RowFit, ATextRowBreaksAnyTextIntoWholeWordsInAnyColumn)
{
    const std::string texts[] = {
        "my  level.scene",
        "/home/developer/levels/my  level  with  double  blanks.scene",
        "a  b  c   d    e  f  g  h  i  j  k  l  m  n  o  p",
        "  leading blanks",
        " x",
        "trailing blanks  ",
        "DynamicConvexComponent must be created after the TransformComponent",
        "Collider must be created after\nthe  MeshComponent.\n\nUpdates",
        "Überschriften  für  Größenänderungen",
        "",
        " ",
        "   ",
    };
    std::string text;
    float width = 0.0f;
    float column = 0.0f;
    ImGuiHarness ui;
    ShowTextRowInWindow(ui, text, width, column);

    // Every width from narrower than the label column (the value column is
    // narrower than nothing) to wide enough for most texts on one line, so
    // that a line fills up at every blank of every text.
    for (const std::string& value : texts) {
        text = value;
        const std::vector<std::string> words = TestSupport::Words(text);
        size_t hardLinesWithoutWords = 0;
        for (size_t start = 0; start <= text.size();) {
            const size_t end = std::min(text.find('\n', start), text.size());
            hardLinesWithoutWords += TestSupport::Words(text.substr(start, end - start)).empty();
            start = end + 1;
        }
        for (width = 40.0f; width <= 560.0f; width += 1.0f) {
            ui.Frame();
            const EditorUI::ProbedRow row = ui.Row("Save failed");
            SCOPED_TRACE("\"" + text + "\" in a window " + std::to_string(static_cast<int>(width)) + " wide");
            ASSERT_FALSE(row.Parts.empty());
            const float right = width - ImGui::GetStyle().WindowPadding.x;

            std::vector<std::string> shown;
            size_t emptyLines = 0;
            for (const EditorUI::ProbedPart& line : row.Parts) {
                const std::vector<std::string> lineWords = TestSupport::Words(line.Text);
                emptyLines += lineWords.empty();
                shown.insert(shown.end(), lineWords.begin(), lineWords.end());
                // Only a single character may be wider (and an empty line starts where the column does).
                if (lineWords.size() > 1 || (lineWords.size() == 1 && lineWords[0].size() > 2)) {
                    EXPECT_LE(line.Max.x, right + 0.5f) << "the line \"" << line.Text << "\" is too wide";
                }
            }
            EXPECT_EQ(emptyLines, hardLinesWithoutWords) << "an empty line";
            // The shown words are the text's, each whole unless wider than the
            // whole column, when its pieces follow each other.
            size_t next = 0;
            for (const std::string& word : words) {
                if (ImGui::CalcTextSize(word.c_str()).x <= column) {
                    ASSERT_LT(next, shown.size()) << "missing " << word;
                    EXPECT_EQ(shown[next], word) << "a word that fits a line is cut or lost";
                    ++next;
                    continue;
                }
                std::string joined;
                while (next < shown.size() && joined.size() < word.size())
                    joined += shown[next++];
                EXPECT_EQ(joined, word) << "a long word's pieces";
            }
            EXPECT_EQ(next, shown.size()) << "more words shown than the text holds";
            // A text that fits is shown as it is, blanks and all.
            if (text.find('\n') == std::string::npos && ImGui::CalcTextSize(text.c_str()).x <= column) {
                ASSERT_EQ(row.Parts.size(), 1u);
                EXPECT_EQ(row.Parts[0].Text, text);
            }
            if (::testing::Test::HasFailure())
                return;
        }
    }
}

// A path wider than its column breaks after its slashes, so that a folder or
// a file name is never split ("assets/Material | Library.yaml") while it
// fits a line; a name wider than a whole line still breaks before a capital.
TEST(RowFit, ATextRowBreaksAPathAfterItsSlashes)
{
    const std::string paths[] = {
        "assets/MaterialLibrary.yaml",
        "/home/developer/ember-vigil/assets/MaterialLibrary.yaml",
        "/readonly/levels/my  level/Texture2DLibrary.yaml",
    };
    std::string text;
    float width = 0.0f;
    float column = 0.0f;
    ImGuiHarness ui;
    ShowTextRowInWindow(ui, text, width, column);

    for (const std::string& path : paths) {
        text = path;
        for (width = 240.0f; width <= 560.0f; width += 3.0f) {
            ui.Frame();
            const EditorUI::ProbedRow row = ui.Row("Save failed");
            SCOPED_TRACE("\"" + text + "\" in a window " + std::to_string(static_cast<int>(width)) + " wide");
            // Each line but the last ends at a slash or a blank, unless the
            // folder or name it began does not fit a whole line.
            for (size_t i = 0; i + 1 < row.Parts.size(); ++i) {
                const std::string& line = row.Parts[i].Text;
                const std::string& next = row.Parts[i + 1].Text;
                const size_t nameEnd = next.find_first_of("/ ");
                const std::string name = line.substr(line.find_last_of("/ ") + 1) +
                                         next.substr(0, nameEnd == std::string::npos ? next.size() : nameEnd + 1);
                if (line.back() != '/' && text.find(line + " ") == std::string::npos) {
                    EXPECT_GT(ImGui::CalcTextSize(name.c_str()).x, column)
                        << "\"" << line << "\" | \"" << next << "\": split although it fits a line";
                }
            }
            EXPECT_EQ(TestSupport::CutValue(row), "");
            if (::testing::Test::HasFailure())
                return;
        }
    }

    // The case that was split inside its file's name.
    text = paths[0];
    width = 320.0f;
    ui.Frame(2);
    const EditorUI::ProbedRow row = ui.Row("Save failed");
    ASSERT_EQ(row.Parts.size(), 2u);
    EXPECT_EQ(row.Parts[0].Text, "assets/");
    EXPECT_EQ(row.Parts[1].Text, "MaterialLibrary.yaml");
}

// A path row breaks its path anew for the width it is shown at: cut to its end
// in a narrow window, whole once the window is wide enough, cut again when it
// is narrow again.
TEST(RowFit, APathRowFollowsTheWidthOfItsWindow)
{
    const std::string path = "/home/developer/ember-vigil/levels/first/arena.scene";
    float width = 240.0f;
    ImGuiHarness ui;
    ui.SetContent(
        [&] {
            ImGui::SetNextWindowPos(ImVec2(0.0f, 0.0f));
            ImGui::SetNextWindowSize(ImVec2(width, 600.0f));
            ImGui::Begin("Narrow", nullptr, ImGuiWindowFlags_NoScrollbar);
            EditorUI::FailedFileRow("Open failed", path, "not found", 2);
            ImGui::End();
        },
        ImGuiHarness::ContentWindow::None);
    const auto shown = [&] {
        ui.Frame(2);
        std::string text;
        for (const EditorUI::ProbedPart& line : ui.Row("Open failed").Parts)
            text += (text.empty() ? "" : " | ") + line.Text;
        return text;
    };
    const std::string narrow = shown();
    EXPECT_NE(narrow.find("..."), std::string::npos) << narrow;
    width = 1200.0f;
    EXPECT_EQ(shown(), path + ": not found");
    width = 240.0f;
    EXPECT_EQ(shown(), narrow);
}

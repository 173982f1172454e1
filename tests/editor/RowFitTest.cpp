// Rows stay inside a narrow window, as the editor's windows are without docking.
#include <string>

#include <gtest/gtest.h>

#include "Engine/editor/EditorUI.h"
#include "support/ImGuiHarness.h"
#include "support/RowsOnScreen.h"

using TestSupport::ImGuiHarness;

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

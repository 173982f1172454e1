// Rows stay inside a narrow window, as the editor's windows are without docking.
#include <string>

#include <gtest/gtest.h>

#include "Engine/editor/EditorUI.h"
#include "support/ImGuiHarness.h"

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

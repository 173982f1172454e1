/*
 * Drives the styled buttons, button rows and headings of EditorUI in a headless ImGui frame loop
 * and checks what was drawn and what a click reports. Each test hands the harness a content lambda
 * that runs once per frame, draws at least one frame so that rows can be looked up by label, then
 * moves or clicks the mouse at a row's centre. Counters captured by reference add up over the
 * frames, so they show in how many frames a widget reported a press.
 */
#include <gtest/gtest.h>
#include <imgui_internal.h>

#include "Engine/core/ImGuiAPI.h"
#include "Engine/editor/EditorUI.h"
#include "support/ImGuiHarness.h"

using EditorUI::ButtonStyle;
using TestSupport::ImGuiHarness;

namespace {

// Whether the last frame drew a vertex of that colour inside the rectangle.
bool DrewColorIn(const EditorUI::ProbedRow& row, const ImVec4& color)
{
    // Vertices hold 8-bit channels, so the match is exact after packing: a red of 0.19 becomes 48
    // (0.19 * 255 + 0.5, cut to a whole number).
    const ImU32 packed = ImGui::ColorConvertFloat4ToU32(color);
    const ImDrawData* data = ImGui::GetDrawData();
    for (int list = 0; list < data->CmdListsCount; ++list) {
        for (const ImDrawVert& vertex : data->CmdLists[list]->VtxBuffer) {
            if (vertex.col == packed && vertex.pos.x >= row.Min.x && vertex.pos.x <= row.Max.x &&
                vertex.pos.y >= row.Min.y && vertex.pos.y <= row.Max.y)
                return true;
        }
    }
    return false;
}

// These must pack to the same bytes as the colours the styles draw, so a change of the button
// palette has to be made here too.
const ImVec4 Green{0.19f, 0.49f, 0.29f, 1.0f};
const ImVec4 GreenHovered{0.35f, 0.62f, 0.44f, 1.0f};
const ImVec4 Red{0.60f, 0.21f, 0.27f, 1.0f};
const ImVec4 RedHovered{0.78f, 0.32f, 0.41f, 1.0f};

} // namespace

TEST(StyledButtons, DrawTheirColoursAndLeaveTheColourStackAsTheyFoundIt)
{
    ImGuiHarness ui;
    int stackAfter = -1;
    int added = 0, removed = 0, rowPressed = 0;
    bool first = true, second = true; // both must be overwritten every call
    ui.SetContent([&] {
        added += EditorUI::StyledButton("Add Entity", ImVec2(-1.0f, 0.0f), ButtonStyle::Green);
        removed += EditorUI::StyledButton("Remove Entity", ImVec2(-1.0f, 0.0f), ButtonStyle::Red);
        EditorUI::StyledButton("Duplicate Entity", ImVec2(0.0f, 0.0f), ButtonStyle::Default);
        rowPressed += EditorUI::ButtonRow("", "Remove Component", ButtonStyle::Red);
        EditorUI::TwoButtonRow("", "Remove Component", &first, ButtonStyle::Red, "Update Component", &second,
                               ButtonStyle::Default);
        // Read inside the frame, after the last widget: a colour pushed and not popped would still
        // be counted here.
        stackAfter = GImGui->ColorStack.Size;
    });
    ui.Frame();
    EXPECT_EQ(stackAfter, 0);
    EXPECT_FALSE(first);
    EXPECT_FALSE(second);

    const EditorUI::ProbedRow add = ui.Row("Add Entity");
    EXPECT_TRUE(DrewColorIn(add, Green));
    EXPECT_TRUE(DrewColorIn(ui.Row("Remove Entity"), Red));
    // This button is drawn right after the red one, so a red left on the stack would show on it.
    EXPECT_FALSE(DrewColorIn(ui.Row("Duplicate Entity"), Red));
    EXPECT_TRUE(DrewColorIn(ui.Row("Duplicate Entity"), ImGui::GetStyle().Colors[ImGuiCol_Button]));
    // A (-1, 0) button spans the window's content width.
    EXPECT_NEAR(add.Max.x - add.Min.x, ImGuiHarness::Width - 2.0f * ImGui::GetStyle().WindowPadding.x, 1.5f);
    EXPECT_GT(add.Max.x - add.Min.x, ui.Row("Duplicate Entity").Max.x - ui.Row("Duplicate Entity").Min.x);

    ui.MoveMouse(add.Center());
    ui.Frame(2);
    EXPECT_TRUE(DrewColorIn(ui.Row("Add Entity"), GreenHovered));
    ui.MoveMouse(ui.Row("Remove Entity").Center());
    ui.Frame(2);
    EXPECT_TRUE(DrewColorIn(ui.Row("Remove Entity"), RedHovered));

    ui.Click(add.Center());
    EXPECT_EQ(added, 1);
    EXPECT_EQ(removed, 0);
    EXPECT_EQ(stackAfter, 0);

    // Both rows have an empty label, so the two-button row is found as the last one drawn.
    const EditorUI::ProbedRow twoButtons = ui.Rows().back();
    ASSERT_EQ(twoButtons.Kind, EditorUI::RowKind::TwoButton);
    ui.Click(twoButtons.Part("Update Component")->Center());
    EXPECT_FALSE(first) << "written false again in the frame after the press";
    EXPECT_FALSE(second);
    ui.Click(ui.Row("").Center()); // the ButtonRow
    EXPECT_EQ(rowPressed, 1);
    EXPECT_EQ(stackAfter, 0);
}

TEST(StyledButtons, TwoButtonRowReportsWhichButtonWasPressed)
{
    ImGuiHarness ui;
    int firstCount = 0, secondCount = 0, either = 0;
    ui.SetContent([&] {
        // Starts false in each frame, so a count rises only in a frame where the call sets its
        // flag.
        bool first = false, second = false;
        either += EditorUI::TwoButtonRow("", "Add Material", &first, ButtonStyle::Default, "Remove Material", &second,
                                         ButtonStyle::Default);
        firstCount += first;
        secondCount += second;
    });
    ui.Frame();
    // A copy, so its button positions stay usable while the clicks draw new frames.
    const EditorUI::ProbedRow row = ui.Row("");
    ui.Click(row.Part("Remove Material")->Center());
    EXPECT_EQ(firstCount, 0);
    EXPECT_EQ(secondCount, 1);
    ui.Click(row.Part("Add Material")->Center());
    EXPECT_EQ(firstCount, 1);
    // One for each of the two clicks, whichever button was hit.
    EXPECT_EQ(either, 2);
}

TEST(Heading, IsWrittenInTheHeadingFont)
{
    ImGuiHarness ui;
    ui.SetContent([] {
        EditorUI::Heading("Scene");
        EditorUI::TextRow("Mouse", "0.000000, 0.000000");
    });
    ui.Frame();
    const EditorUI::ProbedRow heading = ui.Row("Scene");
    EXPECT_EQ(heading.Kind, EditorUI::RowKind::Heading);
    // The kind alone would not reveal a wrong font; the height does, 24 pixels against 18 for the
    // text row.
    EXPECT_FLOAT_EQ(heading.Max.y - heading.Min.y, 24.0f);
    EXPECT_FLOAT_EQ(ui.Row("Mouse").Max.y - ui.Row("Mouse").Min.y, 18.0f);
}

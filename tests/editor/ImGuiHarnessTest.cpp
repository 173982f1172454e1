/*
 * Runs small ImGui contents through the harness and checks what it records and how it recovers
 * from an exception. A test sets its content once, then changes captured variables between frames
 * to alter what is drawn. Rows are looked up after a frame has run, by label and, where labels
 * repeat, by window.
 */
#include <stdexcept>

#include <gmock/gmock.h>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "Engine/editor/EditorUI.h"
#include "support/ImGuiHarness.h"

using TestSupport::ImGuiHarness;

TEST(ImGuiHarness, AnExceptionInTheContentFailsTheTestAndTheNextFrameStillWorks)
{
    ImGuiHarness ui;
    bool fail = true;
    ui.SetContent([&] {
        EditorUI::TextRow("Before", "x");
        if (!fail)
            return;
        // The throw leaves an ID, a style colour and a window open, which the harness must close
        // before the next frame.
        ImGui::PushID("left open");
        ImGui::PushStyleColor(ImGuiCol_Button, ImVec4(1, 0, 0, 1));
        ImGui::Begin("Another window");
        throw std::runtime_error("boom");
    });

    ::testing::TestPartResultArray failures;
    {
        ::testing::ScopedFakeTestPartResultReporter reporter(
            ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &failures);
        // Within this scope the failure goes into the array, so the expected one does not fail
        // this test.
        ui.Frame();
    }
    ASSERT_EQ(failures.size(), 1);
    EXPECT_THAT(failures.GetTestPartResult(0).message(), testing::HasSubstr("boom"));

    fail = false;
    ui.Frame(2);
    // The row is back in the harness's own window, so the abandoned one did not stay current.
    EXPECT_NE(ui.FindRow("Before", "Rows"), nullptr);
    EXPECT_EQ(ui.FindRow("Before", "Another window"), nullptr);
}

TEST(ImGuiHarness, RowsAreRecordedPerFrameWithTheirWindows)
{
    ImGuiHarness ui;
    bool second = true;
    ui.SetContent(
        [&] {
            ImGui::SetNextWindowPos(ImVec2(10, 10));
            ImGui::SetNextWindowSize(ImVec2(400, 200));
            ImGui::Begin("Shader");
            EditorUI::TextRow("Name", "DefaultShader");
            ImGui::End();
            if (second) {
                ImGui::SetNextWindowPos(ImVec2(500, 10));
                ImGui::SetNextWindowSize(ImVec2(400, 200));
                ImGui::Begin("Material");
                EditorUI::TextRow("Name", "RockMaterial");
                ImGui::End();
            }
        },
        ImGuiHarness::ContentWindow::None);
    ui.Frame();
    ASSERT_EQ(ui.Rows().size(), 2u);
    EXPECT_EQ(ui.Row("Name", "Material").Value, "RockMaterial");
    // Without a window name, the row drawn first is found.
    EXPECT_EQ(ui.Row("Name").Value, "DefaultShader");
    EXPECT_GT(ui.Row("Name", "Material").Min.x, 500.0f);

    second = false;
    ui.Frame();
    // Rows of earlier frames are not kept.
    EXPECT_EQ(ui.Rows().size(), 1u);
    EXPECT_EQ(ui.FindRow("Name", "Material"), nullptr);
}

TEST(ImGuiHarness, TheUsageExampleOfItsHeaderWorks)
{
    ImGuiHarness ui;
    float speed = 1.0f;
    int mesh = 0;
    std::string name = "Entity";
    ui.SetContent([&] {
        EditorUI::DragFloatRow("Speed", &speed, 0.0f, 10.0f, 0.1f);
        EditorUI::ComboIndexRow("Mesh", &mesh, {"Cube", "Sphere"});
        EditorUI::InputTextRow("Name", &name);
    });
    ui.Frame();
    EXPECT_EQ(ui.Row("Speed").Value, "1.00");
    // 40 pixels at 0.1 each add 4 to the starting 1.
    ui.Drag(ui.Row("Speed").Center(), {40.0f, 0.0f});
    EXPECT_FLOAT_EQ(speed, 5.0f);
    ui.Click(ui.Row("Mesh").Center());
    // The items are looked up after the click that opens the list.
    ASSERT_NE(ui.Row("Mesh").Part("Sphere"), nullptr);
    ui.Click(ui.Row("Mesh").Part("Sphere")->Center());
    EXPECT_EQ(mesh, 1);
    ui.Click(ui.Row("Name").Center());
    ui.Type("Hero");
    // Typed text reaches the variable only with Enter.
    EXPECT_EQ(name, "Entity");
    ui.TapKey(ImGuiKey_Enter);
    EXPECT_EQ(name, "EntityHero");
}

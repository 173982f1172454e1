#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "Engine/editor/EditorUI.h"
#include "support/ImGuiHarness.h"
#include "support/LogCapture.h"

using TestSupport::ImGuiHarness;

namespace {

// Somewhere in the covering window that holds no widget.
const ImVec2 EmptySpot{1200.0f, 700.0f};

} // namespace

TEST(ComboRows, ClickingAnItemChoosesIt)
{
    ImGuiHarness ui;
    int index = 0;
    std::string value = "Knight";
    int indexReports = 0, valueReports = 0;
    ui.SetContent([&] {
        indexReports += EditorUI::ComboIndexRow("Loop", &index, {"false", "true"});
        valueReports += EditorUI::ComboValueRow("Mesh", &value, {"Cube", "Sphere", "Knight"});
    });
    ui.Frame();
    EXPECT_EQ(ui.Row("Loop").Value, "false");
    EXPECT_TRUE(ui.Row("Loop").Parts.empty()) << "a closed combo lists nothing";

    ui.Click(ui.Row("Loop").Center());
    const EditorUI::ProbedRow open = ui.Row("Loop");
    ASSERT_EQ(open.Parts.size(), 2u);
    EXPECT_EQ(open.Parts[0].Text, "false");
    EXPECT_EQ(open.Parts[1].Text, "true");
    EXPECT_EQ(indexReports, 0) << "opening the list chooses nothing";

    ui.Click(open.Part("true")->Center());
    EXPECT_EQ(index, 1);
    EXPECT_EQ(indexReports, 1);
    EXPECT_EQ(ui.Row("Loop").Value, "true");
    EXPECT_TRUE(ui.Row("Loop").Parts.empty()) << "the list closes after a click";

    // The current item, clicked again, still reports a choice.
    ui.Click(ui.Row("Mesh").Center());
    ui.Click(ui.Row("Mesh").Part("Knight")->Center());
    EXPECT_EQ(value, "Knight");
    EXPECT_EQ(valueReports, 1);

    ui.Click(ui.Row("Mesh").Center());
    ui.Click(ui.Row("Mesh").Part("Sphere")->Center());
    EXPECT_EQ(value, "Sphere");
    EXPECT_EQ(valueReports, 2);
}

TEST(ComboRows, AValueOutsideTheItemsIsPreviewedAsItIs)
{
    ImGuiHarness ui;
    std::string value = "add...";
    int index = 5; // no item of the list
    ui.SetContent([&] {
        EditorUI::ComboValueRow("Add Comp.", &value, {"MeshComponent", "LightComponent"});
        EditorUI::ComboIndexRow("Paused", &index, {"false", "true"});
    });
    ui.Frame();
    EXPECT_EQ(ui.Row("Add Comp.").Value, "add...");
    EXPECT_EQ(ui.Row("Paused").Value, "");
    ui.Click(ui.Row("Add Comp.").Center());
    ui.Click(ui.Row("Add Comp.").Part("LightComponent")->Center());
    EXPECT_EQ(value, "LightComponent");
}

TEST(DragRows, StayWithinBoundsOnlyWhenTheMinimumIsBelowTheMaximum)
{
    const struct {
        float minimum, maximum, start, pixels, expected;
    } cases[] = {
        {0.0f, 10.0f, 1.0f, 40.0f, 5.0f},    // within the bounds
        {0.0f, 10.0f, 1.0f, 200.0f, 10.0f},  // beyond the maximum
        {0.0f, 10.0f, 1.0f, -100.0f, 0.0f},  // below the minimum
        {0.0f, 0.0f, 1.0f, 200.0f, 21.0f},   // 0 and 0: unbounded
        {0.01f, 0.0f, 1.0f, -200.0f, -19.0f}, // minimum above maximum: unbounded
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(testing::Message() << "[" << row.minimum << ", " << row.maximum << "] by " << row.pixels << " px");
        ImGuiHarness ui;
        float value = row.start;
        int changes = 0;
        ui.SetContent([&] { changes += EditorUI::DragFloatRow("Volume", &value, row.minimum, row.maximum, 0.1f); });
        ui.Frame();
        ui.Drag(ui.Row("Volume").Center(), {row.pixels, 0.0f});
        EXPECT_FLOAT_EQ(value, row.expected);
        EXPECT_GT(changes, 0);
        char shown[32];
        std::snprintf(shown, sizeof shown, "%.2f", static_cast<double>(row.expected));
        EXPECT_EQ(ui.Row("Volume").Value, shown);
    }
}

TEST(DragRows, ThreeFloatFieldsDragOneComponentAndThePreciseRowShowsFiveDecimals)
{
    ImGuiHarness ui;
    float translation[3] = {1.0f, 2.0f, 3.0f};
    float cooling = 0.5f;
    ui.SetContent([&] {
        EditorUI::DragFloat3Row("Translation", translation, 0.0f, 0.0f, 0.01f);
        EditorUI::DragFloatPreciseRow("Cooling", &cooling, 0.00001f, 1.0f, 0.00001f);
    });
    ui.Frame();
    const EditorUI::ProbedRow row = ui.Row("Translation");
    EXPECT_EQ(row.Value, "1.00, 2.00, 3.00");
    EXPECT_EQ(ui.Row("Cooling").Value, "0.50000");
    ASSERT_NE(row.Part("Y"), nullptr);

    ui.Drag(row.Part("Y")->Center(), {-100.0f, 0.0f});
    EXPECT_FLOAT_EQ(translation[0], 1.0f);
    EXPECT_FLOAT_EQ(translation[1], 1.0f);
    EXPECT_FLOAT_EQ(translation[2], 3.0f);
}

// A number typed into a drag row (double-click, type, Enter) that a float
// cannot hold is refused as "nan" is: the row keeps its value, reports no
// change and says why. The largest floats are still taken.
TEST(DragRows, ATypedNumberPastTheFloatRangeIsRefusedAndTheRowKeepsItsValue)
{
    const struct {
        const char* Typed;
        bool Three; // typed into the Y field of a three-float row
        float Start, Expected;
        bool Refused;
    } cases[] = {
        {"1e39", false, 1.5f, 1.5f, true},
        {"-1e39", false, 1.5f, 1.5f, true},
        {"3.5e38", true, 2.0f, 2.0f, true},
        {"*1e37", false, 100.0f, 100.0f, true}, // 100 times 1e37
        {"3.4e38", false, 1.5f, 3.4e38f, false},
        {"-3.4e38", true, 2.0f, -3.4e38f, false},
        {"1e-39", false, 1.5f, 1e-39f, false}, // below the normal floats: still a float
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Typed);
        ImGuiHarness ui;
        TestSupport::LogCapture log;
        float value = c.Start;
        float translation[3] = {1.0f, c.Start, 3.0f};
        int changes = 0;
        ui.SetContent([&] {
            changes += EditorUI::DragFloatRow("Volume", &value, 0.0f, 0.0f, 0.1f);
            changes += EditorUI::DragFloat3Row("Translation", translation, 0.0f, 0.0f, 0.1f);
        });
        ui.Frame();
        const char* label = c.Three ? "Translation" : "Volume";
        const EditorUI::ProbedRow row = ui.Row(label);
        ui.DoubleClick(c.Three ? row.Part("Y")->Center() : row.Center());
        ui.Type(c.Typed);
        ui.TapKey(ImGuiKey_Enter);
        ui.Frame();

        EXPECT_EQ(c.Three ? translation[1] : value, c.Expected);
        EXPECT_EQ(c.Three ? value : translation[1], c.Start) << "the other row is untouched";
        EXPECT_EQ(translation[0], 1.0f);
        EXPECT_EQ(translation[2], 3.0f);
        EXPECT_EQ(changes, c.Refused ? 0 : 1);
        EXPECT_EQ(log.Count(std::string(label) + ": the number entered is past what a float holds"), c.Refused ? 1 : 0)
            << log.Text();
        if (c.Refused) { // shown as it was, once the field is left
            char shown[64];
            if (c.Three)
                std::snprintf(shown, sizeof shown, "1.00, %.2f, 3.00", static_cast<double>(c.Start));
            else
                std::snprintf(shown, sizeof shown, "%.2f", static_cast<double>(c.Start));
            EXPECT_EQ(ui.Row(label).Value, shown);
        }
    }
}

// Typed one key a frame, the number is taken as it grows ("1e3" is 1000); the
// key that takes it past the float range is refused, and the row goes back to
// the value it held before the typing, also for a caller that keeps its own
// copy and takes the row's value only when the row reports a change.
TEST(DragRows, ANumberTypedKeyByKeyPastTheFloatRangeGoesBackToTheValueBeforeTheTyping)
{
    ImGuiHarness ui;
    TestSupport::LogCapture log;
    float radius = 1.5f;
    ui.SetContent([&] {
        float shown = radius;
        if (EditorUI::DragFloatRow("Radius", &shown, 0.0f, 0.0f, 0.1f))
            radius = shown;
    });
    ui.Frame();
    ui.DoubleClick(ui.Row("Radius").Center());
    for (const char* key : {"1", "e", "3"})
        ui.Type(key);
    EXPECT_EQ(radius, 1000.0f);
    ui.Type("9");
    EXPECT_EQ(radius, 1.5f);
    ui.Frame(3);
    ui.TapKey(ImGuiKey_Enter);
    EXPECT_EQ(radius, 1.5f);
    EXPECT_EQ(ui.Row("Radius").Value, "1.50");
    EXPECT_EQ(log.Count("Radius: the number entered is past what a float holds (it reads as inf); the row keeps "
                        "1.50"),
              1)
        << log.Text();
    EXPECT_EQ(log.Warnings().size(), 1u) << log.Text();

    // A later number past the range is said again (typed after a click with
    // Ctrl held, ImGui's other way into the field, which takes the whole text).
    ui.SetModifiers(true);
    ui.Click(ui.Row("Radius").Center());
    ui.SetModifiers(false);
    ui.Type("-1e39");
    ui.TapKey(ImGuiKey_Enter);
    EXPECT_EQ(radius, 1.5f);
    EXPECT_EQ(log.Count("it reads as -inf"), 1) << log.Text();
}

TEST(CheckboxRow, AClickTogglesTheValue)
{
    ImGuiHarness ui;
    bool serializable = true;
    int toggles = 0;
    ui.SetContent([&] { toggles += EditorUI::CheckboxRow("Serializable", &serializable); });
    ui.Frame();
    EXPECT_EQ(ui.Row("Serializable").Value, "true");
    ui.Click(ui.Row("Serializable").Center());
    EXPECT_FALSE(serializable);
    EXPECT_EQ(toggles, 1);
    EXPECT_EQ(ui.Row("Serializable").Value, "false");
    ui.Click(ui.Row("Serializable").Center());
    EXPECT_TRUE(serializable);
    EXPECT_EQ(toggles, 2);
}

TEST(InputTextRow, StoresTheTextOnlyWhenEnterIsPressed)
{
    ImGuiHarness ui;
    std::string tag = "Entity";
    int entered = 0;
    ui.SetContent([&] { entered += EditorUI::InputTextRow("Tag", &tag); });
    ui.Frame();
    EXPECT_EQ(ui.Row("Tag").Value, "Entity");

    // Typed, then the field is left without Enter: nothing is stored.
    ui.Click(ui.Row("Tag").Center());
    ui.Type("Hero");
    EXPECT_EQ(tag, "Entity");
    ui.Click(EmptySpot);
    ui.Frame();
    EXPECT_EQ(tag, "Entity");
    EXPECT_EQ(entered, 0);
    EXPECT_EQ(ui.Row("Tag").Value, "Entity") << "the field shows the stored value again";

    // Typed and confirmed: stored once, the row reports it once.
    ui.Click(ui.Row("Tag").Center());
    ui.Type("Hero");
    ui.TapKey(ImGuiKey_Enter);
    EXPECT_EQ(tag, "EntityHero");
    EXPECT_EQ(entered, 1);
    ui.Frame();
    EXPECT_EQ(ui.Row("Tag").Value, "EntityHero");
}

TEST(InputTextRow, ALongValueShowsAndEditsOnlyItsFirst255Bytes)
{
    const std::string a254(254, 'a');
    const struct {
        std::string value, shown;
    } cases[] = {
        {std::string(255, 'a'), std::string(255, 'a')},        // fits exactly
        {std::string(255, 'a') + std::string(45, 'b'), std::string(255, 'a')},
        {a254 + "\xC3\xA9" + "tail", a254},                     // never half a character
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(testing::Message() << row.value.size() << " bytes");
        ImGuiHarness ui;
        TestSupport::LogCapture log;
        std::string value = row.value;
        ui.SetContent([&] { EditorUI::InputTextRow("Name", &value); });
        ui.Frame();
        EXPECT_EQ(ui.Row("Name").Value, row.shown);

        // Without Enter the whole value stays.
        ui.Click(ui.Row("Name").Center());
        ui.Type("x"); // the field is full: ImGui takes no more
        ui.Click(EmptySpot);
        EXPECT_EQ(value, row.value);

        ui.Click(ui.Row("Name").Center());
        ui.TapKey(ImGuiKey_Enter);
        EXPECT_EQ(value, row.shown);
        EXPECT_EQ(log.Count("only the first"), row.value.size() > row.shown.size() ? 1 : 0) << log.Text();
    }
}

TEST(TextRow, ShowsLabelAndValueVerbatim)
{
    ImGuiHarness ui;
    ui.SetContent([] { EditorUI::TextRow("Load %s%n", "100% done %d"); });
    ui.Frame();
    const EditorUI::ProbedRow row = ui.Row("Load %s%n");
    EXPECT_EQ(row.Value, "100% done %d");
    // The drawn text is as wide as the string itself, not a formatted one.
    EXPECT_FLOAT_EQ(row.Max.x - row.Min.x, ImGui::CalcTextSize("100% done %d").x);
}

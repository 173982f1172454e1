// A text cut at its end to fit a width keeps the longest start that fits
// with "..." after it, however long the text (an entity's tag read from a
// scene file has no limit).
#include <string>

#include <gtest/gtest.h>

#include "Engine/editor/TextLines.h"
#include "support/ImGuiHarness.h"

using TestSupport::ImGuiHarness;

TEST(CutAtEnd, KeepsTheLongestStartThatFitsAtEveryLength)
{
    ImGuiHarness ui;
    ui.Frame(); // the font is set up in the first frame
    const auto width = [](const std::string& text) { return ImGui::CalcTextSize(text.c_str()).x; };
    for (const std::size_t length : {1u, 2u, 7u, 40u, 16000u}) {
        std::string text;
        for (std::size_t i = 0; i < length; ++i)
            text += i % 3 == 0 ? "W" : i % 3 == 1 ? "i" : "\xC3\xA9"; // wide, narrow and a two-byte letter
        for (const float column : {2.0f, 30.0f, 100.0f, 333.0f}) {
            const std::string cut = EditorUI::CutAtEnd(text, column);
            SCOPED_TRACE(std::to_string(length) + " characters in " + std::to_string(column) + " px: " + cut);
            if (width(text) <= column) {
                EXPECT_EQ(cut, text);
                continue;
            }
            if (width("...") > column) { // nothing fits with "...": the first character alone
                EXPECT_EQ(cut, "W");
                continue;
            }
            ASSERT_GE(cut.size(), 3u);
            ASSERT_EQ(cut.substr(cut.size() - 3), "...");
            const std::string start = cut.substr(0, cut.size() - 3);
            EXPECT_EQ(text.compare(0, start.size(), start), 0);
            EXPECT_LE(width(cut), column);
            // One character more does not fit.
            const std::size_t next = start.size() + (text[start.size()] == '\xC3' ? 2 : 1);
            EXPECT_GT(width(text.substr(0, next) + "..."), column);
        }
    }
}

// The menu's pictures: the controls sheet and the victory and defeat words,
// set in Open Sans. The controls sheet is shown one texel to a pixel with
// nearest filtering, so its text is laid out on whole pixels.
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "FontText.h"
#include "Generator.h"
#include "RgbaCanvas.h"

namespace {

using Color = RgbaCanvas::Color;

// Keys is drawn at the column's left edge and Action beside it. Nothing wraps the text: a long
// action has to be split into entries by hand, and the row's height follows from their number.
struct ControlRow {
    std::string Keys;
    std::vector<std::string> Action; // one entry per line
};

struct ControlSection {
    std::string Title;
    std::string Note; // a line under the title; may be empty
    std::vector<ControlRow> Rows;
};

// The left column of the sheet, drawn in this order from top to bottom.
const std::vector<ControlSection> PlayingSections = {
    {"Playing", "", {
        {"W A S D", {"walk forward, left, back and right"}},
        {"Shift", {"run"}},
        {"Control", {"crouch"}},
        {"Space", {"jump"}},
        {"Mouse", {"look around"}},
        {"Left button", {"hold to charge the attack spell,", "release to cast it"}},
        {"Right button", {"hold to use the support spell"}},
        {"Wheel", {"choose the attack spell:", "fire, lightning or stone"}},
        {"E, Q", {"choose the support spell:", "light or heal"}},
    }},
    {"Editor", "", {
        {"F4", {"show or hide the editor"}},
    }},
};

// The right column. It is narrower than the left one and gives its keys more room, 170 pixels
// against 150, so its action lines have to be shorter.
const std::vector<ControlSection> OtherSections = {
    {"Menu and display", "", {
        {"Escape", {"open or close the menu", "(frees the mouse and stops the hero;", "the monsters and spells go on)"}},
        {"F1", {"show or hide these controls"}},
        {"F2", {"show or hide the HUD"}},
        {"F11", {"full screen on or off"}},
        {", or keypad -", {"darker (lower the exposure)"}},
        {". or keypad +", {"brighter (raise the exposure)"}},
    }},
    {"Spectator camera", "(the editor's Use Spectator)", {
        {"W A S D", {"move the focal point"}},
        {"Page Up, Down", {"move it up and down"}},
        {"Left drag", {"turn around it"}},
        {"Wheel", {"zoom"}},
    }},
};

constexpr int ControlsWidth = 1238;
constexpr int ControlsHeight = 700;
constexpr float TitleSize = 46.0f;
constexpr float HeadingSize = 27.0f;
constexpr float TextSize = 21.0f;
constexpr int LineHeight = 27;
constexpr int RowGap = 9;
// The lowest y a column may reach, 700 - 52 = 648, which keeps the rows clear of the footer, whose
// baseline is at 678.
constexpr int BottomLimit = ControlsHeight - 52;

const Color Panel{16, 18, 24, 255};
const Color Rim{196, 106, 40, 255};
const Color TitleColor{255, 170, 80, 255};
const Color HeadingColor{255, 200, 120, 255};
const Color KeyColor{255, 228, 176, 255};
const Color TextColor{222, 224, 230, 255};
const Color NoteColor{160, 164, 176, 255};
const Color RuleColor{64, 68, 80, 255};

struct Fonts {
    FontText Regular{FontText::OpenSans("Regular")};
    FontText Semibold{FontText::OpenSans("Semibold")};
    FontText Bold{FontText::OpenSans("Bold")};
};

// Lays the sections out from the top of a column; throws when a line leaves
// its column or the column runs past the bottom, rather than clip the text.
void DrawColumn(RgbaCanvas& canvas, const Fonts& fonts, const std::vector<ControlSection>& sections, int left,
                int width, int keyWidth, int top)
{
    // Checks the right edge of a text about to start at x. In the left column, 48 + 562 = 610 is
    // the limit and actions start at 198, so an action line may be at most 412 pixels wide.
    auto fits = [&](const FontText& font, const std::string& text, float size, int x) {
        if (x + font.Width(text, size) > left + width)
            throw std::logic_error("controls picture: \"" + text + "\" is too wide for its column");
    };
    int y = top;
    for (const ControlSection& section : sections) {
        // y runs along the tops of the lines, while text is placed by its baseline, so the ascent
        // is added first; the cast keeps the baseline on a whole pixel.
        y += static_cast<int>(fonts.Semibold.Ascent(HeadingSize));
        fits(fonts.Semibold, section.Title, HeadingSize, left);
        fonts.Semibold.Draw(canvas, section.Title, static_cast<float>(left), static_cast<float>(y), HeadingSize,
                            HeadingColor);
        if (!section.Note.empty()) {
            // The note shares the title's baseline and starts 12 pixels after its end, so title
            // and note together must fit the column's width.
            const float x = left + fonts.Semibold.Width(section.Title, HeadingSize) + 12.0f;
            fits(fonts.Regular, section.Note, TextSize, static_cast<int>(x));
            fonts.Regular.Draw(canvas, section.Note, x, static_cast<float>(y), TextSize, NoteColor);
        }
        y += 10;
        canvas.FillRect(left, y, width, 2, RuleColor);
        // The step includes the rule's own 2 pixels, leaving 10 clear below it.
        y += 12;
        for (const ControlRow& row : section.Rows) {
            // A separate baseline for the row's text: it moves down with each action line while y
            // stays at the row's top.
            int line = y + static_cast<int>(fonts.Bold.Ascent(TextSize));
            fits(fonts.Bold, row.Keys, TextSize, left);
            // Keeps at least 10 pixels between the keys and the action, which fits alone would not
            // notice, as it tests against the whole column.
            if (fonts.Bold.Width(row.Keys, TextSize) > keyWidth - 10)
                throw std::logic_error("controls picture: the keys \"" + row.Keys + "\" are too wide");
            fonts.Bold.Draw(canvas, row.Keys, static_cast<float>(left), static_cast<float>(line), TextSize, KeyColor);
            for (const std::string& text : row.Action) {
                fits(fonts.Regular, text, TextSize, left + keyWidth);
                fonts.Regular.Draw(canvas, text, static_cast<float>(left + keyWidth), static_cast<float>(line),
                                   TextSize, TextColor);
                line += LineHeight;
            }
            // A row with one action line takes 27 + 9 = 36 pixels, one with two takes 63.
            y += LineHeight * static_cast<int>(row.Action.size()) + RowGap;
        }
        // Tested once the section is drawn, but before the gap to the next one is added, so the
        // last section does not pay for a gap it has no use for. The exception leaves before the
        // canvas is written.
        if (y > BottomLimit)
            throw std::logic_error("controls picture: the column \"" + section.Title + "\" runs off the sheet (" +
                                   std::to_string(y) + ")");
        y += 18;
    }
}

void WriteControls(const std::filesystem::path& folder, const Fonts& fonts)
{
    RgbaCanvas canvas(ControlsWidth, ControlsHeight);
    // The border is what remains of the larger rectangle once the panel covers its middle: 3
    // pixels on each side. The inner radius is smaller by the same 3, so the corners stay evenly
    // thick.
    canvas.FillRoundedRect(0, 0, ControlsWidth, ControlsHeight, 18.0f, Rim);
    canvas.FillRoundedRect(3, 3, ControlsWidth - 6, ControlsHeight - 6, 15.0f, Panel);

    const std::string title = "Controls";
    const float titleX = (ControlsWidth - fonts.Bold.Width(title, TitleSize)) / 2.0f;
    // Centring can give half a pixel; the cast to int drops it so that the title starts on a whole
    // one.
    fonts.Bold.Draw(canvas, title, static_cast<float>(static_cast<int>(titleX)), 68.0f, TitleSize, TitleColor);

    constexpr int Margin = 48;
    constexpr int Split = 640;
    // The left column spans 48 to 610 and the right one 662 to 1190, which leaves the same margin
    // of 48 at the sheet's right edge. The dividing rule at 632 stands in the gap between them.
    DrawColumn(canvas, fonts, PlayingSections, Margin, Split - Margin - 30, 150, 96);
    canvas.FillRect(Split - 8, 110, 2, BottomLimit - 110, RuleColor);
    DrawColumn(canvas, fonts, OtherSections, Split + 22, ControlsWidth - Split - 22 - Margin, 170, 96);

    const std::string footer = "F1 closes this sheet";
    const float footerX = (ControlsWidth - fonts.Regular.Width(footer, 18.0f)) / 2.0f;
    fonts.Regular.Draw(canvas, footer, static_cast<float>(static_cast<int>(footerX)), ControlsHeight - 22.0f, 18.0f,
                       NoteColor);
    canvas.Write(folder / "Controls.png");
}

// A 700 x 126 banner: the word in large capitals with a dark rim, on a
// translucent dark band so that it reads over any picture.
void WriteBanner(const std::filesystem::path& file, const FontText& font, const std::string& word, Color color)
{
    constexpr int Width = 700;
    constexpr int Height = 126;
    constexpr float Size = 118.0f;
    RgbaCanvas canvas(Width, Height);
    canvas.FillRoundedRect(0, 0, Width, Height, 22.0f, Color{10, 8, 8, 190});

    const float width = font.Width(word, Size);
    // Leaves at least 20 pixels on either side of the word, more than the 3 that the rim adds.
    if (width > Width - 40)
        throw std::logic_error("banner: \"" + word + "\" is too wide");
    const float x = static_cast<float>(static_cast<int>((Width - width) / 2.0f));
    // Centres the capitals by their height: were that 84, the baseline would be (126 + 84) / 2 =
    // 105 and the tops at 21, with 21 pixels free above and below.
    const float baseline = static_cast<float>(static_cast<int>((Height + font.CapHeight(Size)) / 2.0f));
    const Color rim{20, 10, 6, 255};
    for (int dy = -3; dy <= 3; ++dy)
        for (int dx = -3; dx <= 3; ++dx)
            if (dx * dx + dy * dy <= 10 && (dx != 0 || dy != 0))
                font.Draw(canvas, word, x + dx, baseline + dy, Size, rim);
    font.Draw(canvas, word, x, baseline, Size, color);
    canvas.Write(file);
}

AssetGenerator s_TextPictures("menu pictures", [](const std::filesystem::path& assets) {
    // The fonts are created inside the function, so they are loaded when the pictures are made and
    // not while static objects are being set up.
    const Fonts fonts;
    const std::filesystem::path folder = assets / "textures";
    WriteControls(folder, fonts);
    const FontText heavy(FontText::OpenSans("ExtraBold"));
    WriteBanner(folder / "Victory.png", heavy, "VICTORY", Color{255, 206, 84, 255});
    WriteBanner(folder / "Defeat.png", heavy, "DEFEAT", Color{232, 58, 40, 255});
});

} // namespace

#include <functional>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <imgui.h>

#include "Engine/core/FontAtlas.h"
#include "TestFont.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

using CoreTests::PutU16;
using CoreTests::FontCollection;
using CoreTests::PutU32;
using CoreTests::TestFont;

namespace {

const std::string RegularFont = "assets/fonts/opensans/OpenSans-Regular.ttf";
const std::string BoldFont = "assets/fonts/opensans/OpenSans-Bold.ttf";
// Debian's fonts-cantarell.
const std::string CffFont = "/usr/share/fonts/opentype/cantarell/Cantarell-Regular.otf";

// The font of one square for "A", made by `change` first.
TestFont::Built SquareFont(const std::function<void(TestFont&)>& change = {})
{
    TestFont font;
    font.Map('A', font.AddGlyph(TestFont::Square()));
    if (change)
        change(font);
    return font.Build();
}

// The square font with its bytes changed after it was built.
std::string Patched(const std::function<void(TestFont::Built&)>& patch)
{
    TestFont::Built built = SquareFont();
    patch(built);
    return built.Bytes;
}

std::string WithGlyph(const TestFont::Glyph& glyph)
{
    return SquareFont([&](TestFont& font) { font.Map('A', font.AddGlyph(glyph)); }).Bytes;
}

// A chain of glyphs each made of the one before, `levels` above the square.
std::string NestedParts(int levels)
{
    return SquareFont([&](TestFont& font) {
               int glyph = 1;
               for (int level = 0; level < levels; ++level) {
                   TestFont::Glyph part;
                   part.Parts = {{glyph}};
                   glyph = font.AddGlyph(part);
               }
               font.Map('A', glyph);
           })
        .Bytes;
}

// The square font with the table directory's record of `tag` renamed.
std::string Renamed(const char* tag, const char* to)
{
    return Patched([&](TestFont::Built& built) {
        for (std::size_t record = 12; record < 12 + 7 * 16; record += 16)
            if (built.Bytes.compare(record, 4, tag) == 0)
                built.Bytes.replace(record, 4, to);
    });
}

// The square font read through a format 12 character map of one group, from
// `first` on, that gives it the glyph `glyph`, in place of its own map.
std::string WithGroupMap(std::uint32_t first, std::uint32_t glyph)
{
    return Patched([&](TestFont::Built& built) {
        std::string map(12 + 16 + 12, '\0');
        PutU16(map, 2, 1);
        PutU16(map, 4, 3);  // Windows
        PutU16(map, 6, 10); // Unicode, every plane
        PutU32(map, 8, 12);
        PutU16(map, 12, 12);
        PutU32(map, 16, 16 + 12);
        PutU32(map, 24, 1);
        PutU32(map, 28, first);
        PutU32(map, 32, first);
        PutU32(map, 36, glyph);
        // The "cmap" record, first in the table directory, names the new map.
        PutU32(built.Bytes, 12 + 8, static_cast<std::uint32_t>(built.Bytes.size()));
        PutU32(built.Bytes, 12 + 12, static_cast<std::uint32_t>(map.size()));
        built.Bytes += map;
    });
}

std::string RandomBytes(std::size_t count)
{
    std::mt19937 random(38);
    std::string bytes(count, '\0');
    for (char& byte : bytes)
        byte = static_cast<char>(random() & 0xff);
    return bytes;
}

struct Row {
    const char* what;
    std::string bytes;
    std::string problem; // at 18 px; empty: the font is used
};

// What the game's entry makes of a font file of these bytes asked for at
// both sizes the interface draws its regular font at: the reason the warning
// gives at 18 px, or "" when the font is used. The file is read once, the
// atlas is built either way, and each of its fonts draws "A": the font's own
// glyph, or that of ImGui's font in its place.
std::string Outcome(const std::string& bytes)
{
    TestSupport::LogCapture log;
    const Engine::FontRequest fonts[] = {{"font.ttf", 18.0f}, {"font.ttf", 24.0f}};
    ImFontAtlas atlas;
    int reads = 0;
    Engine::AddFonts(atlas, fonts, [&](const std::string& path) {
        EXPECT_EQ(path, "font.ttf");
        ++reads;
        return Engine::FontFileBytes{std::vector<unsigned char>(bytes.begin(), bytes.end()), ""};
    });
    EXPECT_EQ(reads, 1);
    EXPECT_TRUE(atlas.Build());
    std::string reasons[2];
    for (int i = 0; i < 2; ++i) {
        const std::string start = "Font font.ttf could not be loaded (";
        const std::string end = std::string("); using ImGui's default font at ") + (i == 0 ? "18" : "24") + " px";
        for (const std::string& line : log.Warnings())
            if (line.starts_with(start) && line.ends_with(end))
                reasons[i] = line.substr(start.size(), line.size() - start.size() - end.size());
        const ImFont* font = atlas.Fonts[i];
        EXPECT_FLOAT_EQ(font->FontSize, fonts[i].Size);
        EXPECT_EQ(std::string(font->GetDebugName()).starts_with("ProggyClean.ttf"), !reasons[i].empty());
        EXPECT_NE(font->FindGlyphNoFallback('A'), nullptr);
    }
    // Refused at both sizes or at neither (the reason may give sizes).
    EXPECT_EQ(reasons[1].empty(), reasons[0].empty()) << reasons[1];
    return reasons[0];
}

} // namespace

// What becomes of fonts cut short, of files that are no font, of fonts whose
// tables point past the file or whose glyphs go round in loops, and of fonts
// of every kind FreeType reads: each is either used at both sizes, or ImGui's
// own font takes its place with a warning in FreeType's words; the atlas is
// built from what is left, and nothing stops on the way.
TEST(FontAtlas, UsesWhatFreeTypeReadsWholeAndReplacesTheRestWithTheReason)
{
    const std::string regular = TestSupport::ReadFile(RegularFont);
    const std::string bold = TestSupport::ReadFile(BoldFont);
    ASSERT_GT(regular.size(), 100000u) << "the shipped fonts are copied in at configure time";
    const std::string cff = TestSupport::ReadFile(CffFont);
    ASSERT_EQ(cff.substr(0, 4), "OTTO") << "tools/setup.sh installs fonts-cantarell";
    std::string flipped = regular;
    for (std::size_t i = 4; i < 12 + 19 * 16; ++i)
        flipped[i] = static_cast<char>(~flipped[i]);
    const char pngStart[] = "\x89PNG\r\n\x1a\n\0\0\0\x0d" "IHDR\0\0\0\x01\0\0\0\x01\x08\x02\0\0\0";
    const std::string png(pngStart, sizeof pngStart - 1);
    TestFont beyondLatin;
    beyondLatin.Map(0x100, beyondLatin.AddGlyph(TestFont::Square()));

    TestFont::Glyph selfMade;
    selfMade.Parts = {{2}};
    TestFont::Glyph byPoints;
    byPoints.Parts = {{1, 0, 0, true}};
    TestFont::Glyph insideOut = TestFont::Square();
    insideOut.Box = std::vector<std::int16_t>{500, 0, 100, 400};
    // The line height is 1000 units, drawn at 18 px: no glyph may be more
    // than 72 px (4000 units) wide.
    TestFont::Glyph fourSizes = TestFont::Square();
    fourSizes.Contours[0][2].X = fourSizes.Contours[0][3].X = 3900;
    TestFont::Glyph pastFourSizes = TestFont::Square();
    pastFourSizes.Contours[0][2].X = pastFourSizes.Contours[0][3].X = 4200;
    TestFont::Glyph lastPointOff = TestFont::Square();
    lastPointOff.Contours.push_back({{300, 200, false}});
    TestFont::Glyph firstPointOff = TestFont::Square();
    firstPointOff.Contours.insert(firstPointOff.Contours.begin(), {{300, 200, false}, {350, 250}});

    const Row rows[] = {
        {"the shipped regular font", regular, ""},
        {"the shipped bold font", bold, ""},
        {"an OpenType font of CFF outlines", cff, ""},
        {"the shipped fonts as a collection", FontCollection({regular, bold}), ""},
        {"a font of one square", SquareFont().Bytes, ""},
        {"the square font as the one font of a collection", FontCollection({SquareFont().Bytes}), ""},
        {"a format 12 character map", WithGroupMap('A', 1), ""},
        {"a glyph of parts nested eight deep", NestedParts(8), ""},
        {"a glyph almost four sizes wide", WithGlyph(fourSizes), ""},
        {"a contour that starts off the curve before others", WithGlyph(firstPointOff), ""},
        {"glyph locations of an unknown format",
         Patched([](TestFont::Built& built) { PutU16(built.Bytes, built.Tables["head"] + 50, 2); }), ""},
        {"metrics past the end of the file",
         Patched([](TestFont::Built& built) {
             PutU32(built.Bytes, 12 + 4 * 16 + 8, static_cast<std::uint32_t>(built.Bytes.size() - 4));
         }),
         ""},
        {"a glyph of parts nested nine deep", NestedParts(9), ""},
        {"a box that ends before it begins", WithGlyph(insideOut), ""},
        {"a last contour of one point off the curve", WithGlyph(lastPointOff), ""},

        {"the regular font cut to 1,000 bytes", regular.substr(0, 1000),
         "FreeType cannot open it: locations (loca) table missing"},
        {"its first 12 bytes", regular.substr(0, 12), "FreeType cannot open it: invalid stream operation"},
        {"its table directory flipped", flipped, "FreeType cannot open it: unknown file format"},
        {"random bytes", RandomBytes(4096), "FreeType cannot open it: unknown file format"},
        {"a PNG picture", png, "FreeType cannot open it: invalid stream operation"},
        {"\"OTTO\" alone", "OTTO", "FreeType cannot open it: invalid stream operation"},
        {"\"ttcf\" alone", "ttcf", "FreeType cannot open it: invalid stream operation"},
        {"three bytes", std::string("\0\1\0", 3), "FreeType cannot open it: invalid stream operation"},
        {"no bytes", "", "it is empty"},
        {"a collection of no font", std::string("ttcf\0\1\0\0\0\0\0\0\0\0\0\x10", 16),
         "FreeType cannot open it: broken table"},
        {"no \"hmtx\" table", Renamed("hmtx", "xxxx"),
         "FreeType cannot open it: horizontal metrics (hmtx) table missing"},
        {"TrueType outlines named CFF outlines", Renamed("glyf", "CFF "),
         "every glyph it has for the characters the interface draws is blank at 18 px"},
        {"no outlines at all", Renamed("glyf", "xxxx"),
         "every glyph it has for the characters the interface draws is blank at 18 px"},
        {"a character map of format 2",
         Patched([](TestFont::Built& built) { PutU16(built.Bytes, built.Tables["cmap"] + 12, 2); }),
         "FreeType finds no Unicode character map in it"},
        {"a character map of an unknown format",
         Patched([](TestFont::Built& built) { PutU16(built.Bytes, built.Tables["cmap"] + 12, 7); }),
         "FreeType finds no Unicode character map in it"},
        {"a character map of symbols only",
         Patched([](TestFont::Built& built) { PutU16(built.Bytes, built.Tables["cmap"] + 6, 0); }),
         "FreeType finds no Unicode character map in it"},
        {"a character map that gives a glyph below 0", WithGroupMap('A', 0xffffffff),
         "it has none of the characters the interface draws (U+0020 to U+00FF)"},
        {"an ascent no higher than the descent",
         SquareFont([](TestFont& font) { font.Ascent = font.Descent = -5; }).Bytes,
         "FreeType cannot size it to 18 px: invalid pixel size"},
        {"no character the interface draws", beyondLatin.Build().Bytes,
         "it has none of the characters the interface draws (U+0020 to U+00FF)"},
        {"a glyph past the end of the file",
         Patched([](TestFont::Built& built) { PutU32(built.Bytes, built.Tables["loca"] + 4, 0x00100000); }),
         "every glyph it has for the characters the interface draws is blank at 18 px"},
        {"a \"maxp\" table placed at byte 0xffffffff",
         Patched([](TestFont::Built& built) { PutU32(built.Bytes, 12 + 6 * 16 + 8, 0xffffffff); }),
         "it has none of the characters the interface draws (U+0020 to U+00FF)"},
        {"a glyph made of itself", WithGlyph(selfMade),
         "FreeType cannot load the glyph for U+0041 (glyph 2) at 18 px: invalid composite glyph"},
        {"a part placed by matching points", WithGlyph(byPoints),
         "FreeType cannot load the glyph for U+0041 (glyph 2) at 18 px: invalid composite glyph"},
        {"a glyph more than four sizes wide", WithGlyph(pastFourSizes),
         "the glyph for U+0041 (glyph 2) is 74 x 8 pixels at 18 px, more than 4 times the size it is drawn at"},
    };

    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(Outcome(row.bytes), row.problem);
    }
}

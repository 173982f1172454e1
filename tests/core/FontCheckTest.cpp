/*
 * Builds small TrueType fonts in memory, or cuts and garbles a shipped one, and compares the exact
 * words Engine::FontFileProblem says of the bytes with those a table of rows expects. SquareFont
 * builds a font in which "A" is glyph 1; WithGlyph and NestedParts add glyphs before the build,
 * while Renamed and WithGroupMap change the finished bytes through Patched. The test walks the
 * rows in order. Where no problem is expected, the same bytes also go to an ImGui atlas, which
 * must build and hold "A".
 */
#include <functional>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <imgui.h>

#include "Engine/core/FontCheck.h"
#include "TestFont.h"
#include "support/TempDir.h"

using CoreTests::PutU16;
using CoreTests::PutU32;
using CoreTests::TestFont;

namespace {

const std::string RegularFont = "assets/fonts/opensans/OpenSans-Regular.ttf";
const std::string BoldFont = "assets/fonts/opensans/OpenSans-Bold.ttf";

// The characters ImGui's atlas draws unless told otherwise.
const ImWchar* DefaultRanges()
{
    // ImGui falls back to these same ranges when a font is added without any, as the test does
    // below, so the check and the atlas look at the same characters.
    static ImFontAtlas atlas;
    return atlas.GetGlyphRangesDefault();
}

std::string Problem(const std::string& bytes)
{
    // The copy goes by length, so zero bytes inside the string are kept and an empty string
    // becomes an empty vector.
    return Engine::FontFileProblem(std::vector<unsigned char>(bytes.begin(), bytes.end()), DefaultRanges());
}

// The font of one square for "A", made by `change` first.
TestFont::Built SquareFont(const std::function<void(TestFont&)>& change = {})
{
    TestFont font;
    // The square becomes glyph 1, the number that NestedParts, the part lists and the expected
    // messages count on.
    font.Map('A', font.AddGlyph(TestFont::Square()));
    // An empty std::function throws when called, hence the test. The change runs after "A" is
    // mapped and before the build, so it may add glyphs, map "A" anew or set the font's metrics.
    if (change)
        change(font);
    return font.Build();
}

// The square font with its bytes changed after it was built.
std::string Patched(const std::function<void(TestFont::Built&)>& patch)
{
    TestFont::Built built = SquareFont();
    // The patch may overwrite bytes or append them, with built.Tables giving the byte at which a
    // table starts. Whatever else depends on the changed bytes is left for the patch to adjust.
    patch(built);
    return built.Bytes;
}

std::string WithGlyph(const TestFont::Glyph& glyph)
{
    // The square stays in the font as glyph 1 and the given glyph becomes glyph 2, to which "A" is
    // mapped instead. A glyph that names part 2 therefore names itself.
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
                   // Each round wraps the glyph before it: eight levels add glyphs 2 to 9 and "A"
                   // becomes glyph 9, nine levels make it glyph 10, the number the refusal names.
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
        // The directory starts after a header of 12 bytes and has seven records of 16, at bytes
        // 12, 28 and so on to 108. Both tags must be four characters long: a longer or shorter
        // replacement would shift everything after it. A tag that is not found leaves the font as
        // it was.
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
        // A header of 16 bytes and one group of 12. The fields left zero are the reserved one and
        // the language.
        std::string map(16 + 12, '\0');
        PutU16(map, 0, 12);
        PutU32(map, 4, static_cast<std::uint32_t>(map.size()));
        PutU32(map, 12, 1);
        PutU32(map, 16, first);
        // The group's last character is its first one again, so the map covers a single character.
        PutU32(map, 20, first);
        // Glyph 1 is the square; 0xffffffff read as a signed number is the -1 of the expected
        // message.
        PutU32(map, 24, glyph);
        const std::size_t cmap = built.Tables["cmap"];
        // The first encoding record's offset counts from the start of the "cmap" table, not of the
        // file. It must be worked out before the map is appended, while the size of the file is
        // still the place where the map will begin.
        PutU32(built.Bytes, cmap + 8, static_cast<std::uint32_t>(built.Bytes.size() - cmap));
        built.Bytes += map;
    });
}

// The square font as the one font of a collection.
std::string InCollection()
{
    TestFont::Built built = SquareFont();
    std::string collection = "ttcf";
    // Version 1.0, one font, and that font's start at byte 16, just past this header. The length
    // is given because the literal holds zero bytes.
    collection += std::string("\0\1\0\0\0\0\0\1\0\0\0\x10", 12);
    for (std::size_t record = 12; record < 12 + 7 * 16; record += 16) {
        // Table offsets count from the start of the whole file, even in a collection, so each
        // grows by the 16 bytes put in front: a table at byte 124 is then found at 140. The four
        // bytes are joined high byte first, and go through uint8_t so that none is extended with
        // its sign.
        const std::uint32_t offset = static_cast<std::uint8_t>(built.Bytes[record + 8]) << 24 |
                                     static_cast<std::uint8_t>(built.Bytes[record + 9]) << 16 |
                                     static_cast<std::uint8_t>(built.Bytes[record + 10]) << 8 |
                                     static_cast<std::uint8_t>(built.Bytes[record + 11]);
        PutU32(built.Bytes, record + 8, offset + 16);
    }
    return collection + built.Bytes;
}

std::string RandomBytes(std::size_t count)
{
    // The seed is fixed and the standard lays down this generator's sequence, so every run checks
    // the same bytes.
    std::mt19937 random(38);
    std::string bytes(count, '\0');
    for (char& byte : bytes)
        byte = static_cast<char>(random() & 0xff);
    return bytes;
}

struct Row {
    const char* what;
    std::string bytes;
    std::string problem; // empty: the atlas can be built from it
};

} // namespace

// What the check says of fonts cut short, of files that are no font, and of
// fonts that would lead the atlas's font reader astray; and that the atlas is
// built from each font it lets through.
TEST(FontCheck, RefusesWhatTheAtlasCannotReadAndLetsRealFontsThrough)
{
    const std::string regular = TestSupport::ReadFile(RegularFont);
    const std::string bold = TestSupport::ReadFile(BoldFont);
    // Stops the test before the shipped font is cut and its first 316 bytes are indexed below.
    ASSERT_GT(regular.size(), 100000u) << "the shipped fonts are copied in at configure time";
    std::string flipped = regular;
    // The four-byte tag is kept, so the file still passes for a font. The table count after it is
    // inverted too: 19 tables would become 65,516, a directory of over a megabyte.
    for (std::size_t i = 4; i < 12 + 19 * 16; ++i)
        flipped[i] = static_cast<char>(~flipped[i]);
    const char pngStart[] = "\x89PNG\r\n\x1a\n\0\0\0\x0d" "IHDR\0\0\0\x01\0\0\0\x01\x08\x02\0\0\0";
    // Built by size, because the text holds zero bytes and would otherwise end at the first, after
    // the 8-byte signature. The one left off is the literal's terminator.
    const std::string png(pngStart, sizeof pngStart - 1);
    TestFont beyondLatin;
    // U+0100 is the first character past the default ranges, and "A" is not mapped at all.
    beyondLatin.Map(0x100, beyondLatin.AddGlyph(TestFont::Square()));

    TestFont::Glyph selfMade;
    selfMade.Parts = {{2}};
    TestFont::Glyph byPoints;
    byPoints.Parts = {{1, 0, 0, true}};
    TestFont::Glyph insideOut = TestFont::Square();
    insideOut.Box = std::vector<std::int16_t>{500, 0, 100, 400};
    TestFont::Glyph fourLines = TestFont::Square();
    // Only the box is changed, not the outline: 4000 units are exactly four line heights and still
    // allowed, 4001 are one unit too many.
    fourLines.Box = std::vector<std::int16_t>{0, 0, 4000, 400};
    TestFont::Glyph pastFourLines = TestFont::Square();
    pastFourLines.Box = std::vector<std::int16_t>{0, 0, 4001, 400};
    // The line height is 1000 units: a point may lie that far outside the box.
    TestFont::Glyph reaching = TestFont::Square();
    reaching.Box = std::vector<std::int16_t>{100, 0, 500, 400};
    // The box is set by hand, so its right edge stays at 500 when the point moves: 1500 is exactly
    // one line height beyond it, and 1501 in the copy below is refused.
    reaching.Contours[0][2].X = 1500;
    TestFont::Glyph reachingFurther = reaching;
    reachingFurther.Contours[0][2].X = 1501;
    TestFont::Glyph lastPointOff = TestFont::Square();
    lastPointOff.Contours.push_back({{300, 200, false}});
    TestFont::Glyph firstPointOff = TestFont::Square();
    // This contour goes in front, so that others follow it, and its second point is on the curve;
    // the lone point above comes last, with nothing after it.
    firstPointOff.Contours.insert(firstPointOff.Contours.begin(), {{300, 200, false}, {350, 250}});

    // The accepted fonts come first, then the refused ones. In the patches, "cmap" + 6 is the
    // first record's encoding, "cmap" + 12 the format of the map behind it, "head" + 50 the format
    // of glyph locations and "loca" + 4 the location of glyph 1. A "maxp" table at 0xffffffff has
    // an end that wraps in 32 bits: 6 bytes on would be byte 5.
    const Row rows[] = {
        {"the shipped regular font", regular, ""},
        {"the shipped bold font", bold, ""},
        {"a font of one square", SquareFont().Bytes, ""},
        {"the square font as the one font of a collection", InCollection(), ""},
        {"a format 12 character map", WithGroupMap('A', 1), ""},
        {"a glyph of parts nested eight deep", NestedParts(8), ""},
        {"a box of four line heights", WithGlyph(fourLines), ""},
        {"outline points one line height outside the box", WithGlyph(reaching), ""},
        {"a contour that starts off the curve before others", WithGlyph(firstPointOff), ""},

        {"the regular font cut to 1,000 bytes", regular.substr(0, 1000),
         "its character map reaches past the end of the file"},
        {"its first 12 bytes", regular.substr(0, 12), "its table directory reaches past the end of the file"},
        {"its table directory flipped", flipped, "its table directory reaches past the end of the file"},
        {"random bytes", RandomBytes(4096),
         "it is not a font: it starts with neither a font's tag nor a font collection's"},
        {"a PNG picture", png, "it is not a font: it starts with neither a font's tag nor a font collection's"},
        {"\"OTTO\" alone", "OTTO", "its table directory reaches past the end of the file"},
        {"\"ttcf\" alone", "ttcf", "it is a font collection cut short in its header"},
        {"three bytes", std::string("\0\1\0", 3), "it is not a font: it is 3 bytes long"},
        {"no bytes", "", "it is empty"},
        {"a collection of no font", std::string("ttcf\0\1\0\0\0\0\0\0\0\0\0\x10", 16),
         "it is a font collection that holds no font"},
        {"no \"hmtx\" table", Renamed("hmtx", "xxxx"), "it has no \"hmtx\" table"},
        {"CFF outlines", Renamed("glyf", "CFF "),
         "its glyphs are CFF outlines (an OpenType .otf font), which are not read: only TrueType outlines are"},
        {"no outlines at all", Renamed("glyf", "xxxx"),
         "it has neither TrueType outlines (a \"glyf\" table) nor CFF outlines"},
        {"a character map of format 2",
         Patched([](TestFont::Built& built) { PutU16(built.Bytes, built.Tables["cmap"] + 12, 2); }),
         "its character map is of format 2 (for Chinese, Japanese and Korean), which the font reader cannot read"},
        {"a character map of an unknown format",
         Patched([](TestFont::Built& built) { PutU16(built.Bytes, built.Tables["cmap"] + 12, 7); }),
         "its character map is of format 7, which the font reader does not know"},
        {"a character map of symbols only",
         Patched([](TestFont::Built& built) { PutU16(built.Bytes, built.Tables["cmap"] + 6, 0); }),
         "its character map has no Unicode encoding"},
        {"a character map that gives a glyph below 0", WithGroupMap('A', 0xffffffff),
         "its character map gives U+0041 the glyph -1, which no font has"},
        {"glyph locations of an unknown format",
         Patched([](TestFont::Built& built) { PutU16(built.Bytes, built.Tables["head"] + 50, 2); }),
         "its \"head\" table gives glyph locations of a format no font has (2)"},
        {"an ascent no higher than the descent", SquareFont([](TestFont& font) { font.Ascent = font.Descent = -5; }).Bytes,
         "its ascent (-5) is not above its descent (-5), so it has no height to be drawn at"},
        {"no character the interface draws", beyondLatin.Build().Bytes,
         "it has none of the characters the interface draws (U+0020 to U+00FF)"},
        {"a glyph past the end of the file",
         Patched([](TestFont::Built& built) { PutU32(built.Bytes, built.Tables["loca"] + 4, 0x00100000); }),
         "the glyph for U+0041 (glyph 1) reaches past the end of the file"},
        {"metrics past the end of the file",
         Patched([](TestFont::Built& built) {
             // Record 4 of the directory, counted from 0, is "hmtx". Four bytes are left from its
             // new place to the end, enough for the metrics of glyph 0 but not for those of glyph
             // 1.
             PutU32(built.Bytes, 12 + 4 * 16 + 8, static_cast<std::uint32_t>(built.Bytes.size() - 4));
         }),
         "the glyph for U+0041 (glyph 1) reaches past the end of the file"},
        {"a \"maxp\" table placed at byte 0xffffffff",
         Patched([](TestFont::Built& built) { PutU32(built.Bytes, 12 + 6 * 16 + 8, 0xffffffff); }),
         "its \"maxp\" table reaches past the end of the file"},
        {"a glyph made of itself", WithGlyph(selfMade),
         "the glyph for U+0041 (glyph 2) is built of itself (glyph 2 is a part of itself)"},
        {"a glyph of parts nested nine deep", NestedParts(9),
         "the glyph for U+0041 (glyph 10) is built of parts nested more than 8 deep"},
        {"a part placed by matching points", WithGlyph(byPoints),
         "the glyph for U+0041 (glyph 2) places a part by matching points, which the font reader cannot do"},
        {"a box that ends before it begins", WithGlyph(insideOut),
         "the glyph for U+0041 (glyph 2) has a box that ends before it begins"},
        {"a box of more than four line heights", WithGlyph(pastFourLines),
         "the glyph for U+0041 (glyph 2) is larger than 4 line heights"},
        {"outline points further outside the box", WithGlyph(reachingFurther),
         "the glyph for U+0041 (glyph 2) has outline points more than a line height outside its box"},
        {"a last contour of one point off the curve", WithGlyph(lastPointOff),
         "the glyph for U+0041 (glyph 2) ends in a contour of one point off the curve"},
    };

    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(Problem(row.bytes), row.problem);
        // The expected text decides here, not what the check returned, so bytes meant to be
        // refused never reach ImGui.
        if (!row.problem.empty())
            continue;
        // Only now may the atlas see it: what it lets through builds.
        ImFontAtlas atlas;
        ImFontConfig config;
        // The bytes belong to the row, which outlives the atlas; by default the atlas would free
        // them itself.
        config.FontDataOwnedByAtlas = false;
        atlas.AddFontFromMemoryTTF(const_cast<char*>(row.bytes.data()), static_cast<int>(row.bytes.size()), 18.0f,
                                   &config);
        // Ends the whole test on failure, as the glyph lookup below needs a built atlas.
        ASSERT_TRUE(atlas.Build());
        // The plain FindGlyph would return the fallback glyph for a missing "A" and hide its
        // absence.
        EXPECT_NE(atlas.Fonts[0]->FindGlyphNoFallback('A'), nullptr);
    }
}

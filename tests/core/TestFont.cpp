/*
 * Builds the bytes of a small TrueType font in memory by appending big-endian numbers to strings.
 * Build lays out the glyphs one after another, notes where each starts, derives the other tables
 * from the glyph count, the character map and the metrics, and puts a table directory in front. A
 * glyph's number is its position in the list, so the order of AddGlyph calls fixes the numbers
 * that Map and parts refer to. The Put functions overwrite bytes of a finished font, and
 * FontCollection joins finished fonts by shifting their table offsets.
 */
#include "TestFont.h"

#include <algorithm>

namespace CoreTests {

namespace {

// High byte first, as font files store numbers: 1000 (0x03E8) is appended as 03 E8.
void AddU16(std::string& bytes, std::uint16_t value)
{
    bytes += static_cast<char>(value >> 8);
    bytes += static_cast<char>(value & 0xff);
}

void AddU32(std::string& bytes, std::uint32_t value)
{
    AddU16(bytes, static_cast<std::uint16_t>(value >> 16));
    AddU16(bytes, static_cast<std::uint16_t>(value & 0xffff));
}

// A box set by the test wins unchecked, so a header can disagree with its outline. Parts are not
// looked up to measure them.
std::vector<std::int16_t> BoxOf(const TestFont::Glyph& glyph)
{
    if (glyph.Box)
        return *glyph.Box;
    if (glyph.Contours.empty())
        return {0, 0, 500, 700};
    // Starts inside out so that the first point sets all four edges; Square gives 100, 0, 500,
    // 400.
    std::vector<std::int16_t> box{INT16_MAX, INT16_MAX, INT16_MIN, INT16_MIN};
    for (const auto& contour : glyph.Contours) {
        for (const TestFont::Point& point : contour) {
            box[0] = std::min(box[0], point.X);
            box[1] = std::min(box[1], point.Y);
            box[2] = std::max(box[2], point.X);
            box[3] = std::max(box[3], point.Y);
        }
    }
    return box;
}

// A glyph's data in the "glyf" table: its header, then its contours (every
// point's flags and 16-bit steps, no instructions) or its parts.
std::string GlyphData(const TestFont::Glyph& glyph)
{
    std::string data;
    // A blank glyph has no bytes at all, not even a header: its location equals the next one's,
    // which is how a font marks a glyph without an outline.
    if (glyph.Contours.empty() && glyph.Parts.empty())
        return data;
    const bool composite = !glyph.Parts.empty();
    // A contour count of -1 (0xffff) marks a glyph built of parts. Parts win when a glyph has
    // both.
    AddU16(data, composite ? 0xffff : static_cast<std::uint16_t>(glyph.Contours.size()));
    for (std::int16_t edge : BoxOf(glyph))
        AddU16(data, static_cast<std::uint16_t>(edge));
    if (composite) {
        for (std::size_t i = 0; i < glyph.Parts.size(); ++i) {
            const TestFont::Part& part = glyph.Parts[i];
            // Words for the arguments; offsets unless placed by points; more parts after it.
            std::uint16_t flags = 1;
            // Two parts placed by offset get 1 + 2 + 32 = 35, then 1 + 2 = 3. The last one must
            // lack the 32, or a reader would take the bytes after it for another part.
            if (!part.ByMatchingPoints)
                flags |= 2;
            if (i + 1 < glyph.Parts.size())
                flags |= 32;
            AddU16(data, flags);
            AddU16(data, static_cast<std::uint16_t>(part.Glyph));
            // For a part placed by matching points these two words hold point numbers instead of
            // an offset.
            AddU16(data, static_cast<std::uint16_t>(part.X));
            AddU16(data, static_cast<std::uint16_t>(part.Y));
        }
    } else {
        // Each contour is stored as the index of its last point, hence the start at -1: contours
        // of 4 and 3 points give 3 and 6.
        int last = -1;
        for (const auto& contour : glyph.Contours) {
            last += static_cast<int>(contour.size());
            AddU16(data, static_cast<std::uint16_t>(last));
        }
        AddU16(data, 0); // no instructions
        // Only the on-curve bit is ever set. With the short-step and repeat bits clear, a reader
        // expects one flag for each point and two bytes for each step.
        for (const auto& contour : glyph.Contours)
            for (const TestFont::Point& point : contour)
                data += static_cast<char>(point.OnCurve ? 1 : 0);
        // Steps run on from one contour into the next, so this is not reset between them. Square's
        // x steps are 100, 0, 400, 0.
        std::int16_t previous = 0;
        for (const auto& contour : glyph.Contours) {
            for (const TestFont::Point& point : contour) {
                AddU16(data, static_cast<std::uint16_t>(point.X - previous));
                previous = point.X;
            }
        }
        previous = 0;
        for (const auto& contour : glyph.Contours) {
            for (const TestFont::Point& point : contour) {
                AddU16(data, static_cast<std::uint16_t>(point.Y - previous));
                previous = point.Y;
            }
        }
    }
    // Square takes 10 bytes of header, 4 of contour end and instruction count, 4 flags and 16 of
    // steps, 34 in all, padded to 36. The next glyph thus starts on a multiple of four.
    while (data.size() % 4 != 0)
        data += '\0';
    return data;
}

// A format 4 character map of one segment per character, and the last one.
std::string CharacterMap(const std::map<std::uint32_t, int>& characters)
{
    // The map hands out characters in rising order, which the format needs for its search. Codes
    // are 16 bits wide here, so characters must lie below 0xffff, the code of the closing segment.
    std::vector<std::pair<std::uint16_t, int>> segments;
    for (const auto& [character, glyph] : characters)
        segments.emplace_back(static_cast<std::uint16_t>(character), glyph);
    segments.emplace_back(0xffff, 0);
    const auto count = static_cast<std::uint16_t>(segments.size());
    // Becomes twice the largest power of two not above the count: 3 segments give a range of 4, a
    // selector of 1 and a rest of 6 - 4 = 2.
    std::uint16_t searchRange = 2, entrySelector = 0;
    while (searchRange * 2 <= count * 2) {
        searchRange *= 2;
        ++entrySelector;
    }

    std::string table;
    AddU16(table, 4);
    AddU16(table, static_cast<std::uint16_t>(16 + 8 * count));
    AddU16(table, 0);
    AddU16(table, static_cast<std::uint16_t>(count * 2));
    AddU16(table, searchRange);
    AddU16(table, entrySelector);
    AddU16(table, static_cast<std::uint16_t>(count * 2 - searchRange));
    for (const auto& segment : segments)
        AddU16(table, segment.first);
    AddU16(table, 0);
    // Start codes repeat the end codes, because each segment covers a single character.
    for (const auto& segment : segments)
        AddU16(table, segment.first);
    // A reader adds this delta to the character modulo 65536: 65 mapped to glyph 1 stores -64. For
    // the last segment 0xffff + 1 wraps to glyph 0.
    for (const auto& segment : segments)
        AddU16(table, segment.first == 0xffff ? 1 : static_cast<std::uint16_t>(segment.second - segment.first));
    for (std::size_t i = 0; i < segments.size(); ++i)
        AddU16(table, 0);

    std::string cmap;
    AddU16(cmap, 0);
    AddU16(cmap, 1);
    AddU16(cmap, 3); // Windows
    AddU16(cmap, 1); // Unicode, basic plane
    // The subtable follows the 4-byte header and its one 8-byte record.
    AddU32(cmap, 12);
    return cmap + table;
}

std::uint32_t U32At(const std::string& bytes, std::size_t at)
{
    // Without the casts a negative char would spread its sign over the higher bytes.
    return static_cast<std::uint32_t>(static_cast<std::uint8_t>(bytes[at]) << 24 |
                                      static_cast<std::uint8_t>(bytes[at + 1]) << 16 |
                                      static_cast<std::uint8_t>(bytes[at + 2]) << 8 |
                                      static_cast<std::uint8_t>(bytes[at + 3]));
}

} // namespace

// Overwrites and never grows the string, so both bytes must already exist.
void PutU16(std::string& bytes, std::size_t at, std::uint16_t value)
{
    bytes[at] = static_cast<char>(value >> 8);
    bytes[at + 1] = static_cast<char>(value & 0xff);
}

void PutU32(std::string& bytes, std::size_t at, std::uint32_t value)
{
    PutU16(bytes, at, static_cast<std::uint16_t>(value >> 16));
    PutU16(bytes, at + 2, static_cast<std::uint16_t>(value & 0xffff));
}

// These fonts as one font collection (.ttc), the first font first.
std::string FontCollection(const std::vector<std::string>& fonts)
{
    std::string collection = "ttcf" + std::string(8, '\0');
    PutU32(collection, 4, 0x00010000);
    PutU32(collection, 8, static_cast<std::uint32_t>(fonts.size()));
    // Room for one offset per font, filled in below once each font's start is known.
    collection += std::string(4 * fonts.size(), '\0');
    for (std::size_t i = 0; i < fonts.size(); ++i) {
        while (collection.size() % 4 != 0)
            collection += '\0';
        const auto start = static_cast<std::uint32_t>(collection.size());
        PutU32(collection, 12 + 4 * i, start);
        // A copy, so the caller's font stays usable on its own. In a collection of two, the first
        // font starts at 20 and its table at 124 moves to 144.
        std::string font = fonts[i];
        const std::size_t tables = static_cast<std::uint8_t>(font[4]) << 8 | static_cast<std::uint8_t>(font[5]);
        // A collection's table offsets count from the start of the collection.
        for (std::size_t record = 12; record < 12 + 16 * tables; record += 16)
            PutU32(font, record + 8, U32At(font, record + 8) + start);
        collection += font;
    }
    return collection;
}

TestFont::Glyph TestFont::Square()
{
    Glyph square;
    square.Contours = {{{100, 0}, {100, 400}, {500, 400}, {500, 0}}};
    return square;
}

// Returns the new glyph's number; the blank glyph is 0, so the first call gives 1.
int TestFont::AddGlyph(const Glyph& glyph)
{
    m_Glyphs.push_back(glyph);
    return static_cast<int>(m_Glyphs.size()) - 1;
}

TestFont::Built TestFont::Build() const
{
    const auto glyphCount = static_cast<std::uint16_t>(m_Glyphs.size());
    std::string glyf, loca;
    std::vector<std::size_t> glyphStarts;
    for (const Glyph& glyph : m_Glyphs) {
        AddU32(loca, static_cast<std::uint32_t>(glyf.size()));
        glyphStarts.push_back(glyf.size());
        glyf += GlyphData(glyph);
    }
    // One location more than there are glyphs, so the last glyph's length can be told too.
    AddU32(loca, static_cast<std::uint32_t>(glyf.size()));

    std::string head;
    AddU32(head, 0x00010000);
    AddU32(head, 0x00010000);
    AddU32(head, 0);          // checksum adjustment
    AddU32(head, 0x5F0F3CF5); // the magic number
    AddU16(head, 0);
    AddU16(head, 1000); // units per em
    head += std::string(16, '\0');
    for (std::int16_t edge : {std::int16_t(0), Descent, std::int16_t(1000), Ascent})
        AddU16(head, static_cast<std::uint16_t>(edge));
    AddU16(head, 0);
    AddU16(head, 8);
    AddU16(head, 2);
    AddU16(head, 1); // locations as 32-bit offsets
    AddU16(head, 0);

    std::string hhea;
    AddU32(hhea, 0x00010000);
    AddU16(hhea, static_cast<std::uint16_t>(Ascent));
    AddU16(hhea, static_cast<std::uint16_t>(Descent));
    AddU16(hhea, 0); // line gap
    AddU16(hhea, 600);
    hhea += std::string(22, '\0');
    AddU16(hhea, glyphCount); // every glyph has an advance of its own

    std::string hmtx;
    for (std::uint16_t i = 0; i < glyphCount; ++i) {
        AddU16(hmtx, 600);
        AddU16(hmtx, 0);
    }

    std::string maxp;
    // This version of the table holds nothing but the glyph count.
    AddU32(maxp, 0x00005000);
    AddU16(maxp, glyphCount);

    const std::vector<std::pair<std::string, std::string>> tables = {
        {"cmap", CharacterMap(m_Characters)}, {"glyf", glyf}, {"head", head}, {"hhea", hhea},
        {"hmtx", hmtx},                      {"loca", loca}, {"maxp", maxp},
    };
    Built built;
    AddU32(built.Bytes, 0x00010000);
    AddU16(built.Bytes, static_cast<std::uint16_t>(tables.size()));
    // These search values suit 4 to 7 tables: 4 * 16 = 64 and 2 doublings. An eighth table would
    // need 128 and 3.
    AddU16(built.Bytes, 64);
    AddU16(built.Bytes, 2);
    AddU16(built.Bytes, static_cast<std::uint16_t>(tables.size() * 16 - 64));
    // With seven tables the directory ends at 12 + 112 = 124, where cmap begins.
    std::size_t offset = 12 + 16 * tables.size();
    std::string data;
    for (const auto& [tag, table] : tables) {
        built.Bytes += tag;
        AddU32(built.Bytes, 0);
        AddU32(built.Bytes, static_cast<std::uint32_t>(offset + data.size()));
        AddU32(built.Bytes, static_cast<std::uint32_t>(table.size()));
        built.Tables[tag] = offset + data.size();
        data += table;
        while (data.size() % 4 != 0)
            data += '\0';
    }
    built.Bytes += data;
    // Turns starts within glyf into places in the file. A blank glyph shares its place with
    // whatever follows it.
    for (std::size_t start : glyphStarts)
        built.Glyphs.push_back(built.Tables["glyf"] + start);
    return built;
}

} // namespace CoreTests

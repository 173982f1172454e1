#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "Engine/core/FontBytes.h"

namespace Engine::Fonts {

// Where the tables a glyph is read from lie, as the font's reader keeps them
// once it has read the table directory and the "head", "hhea" and "maxp"
// tables.
struct GlyphTables {
    std::int64_t Loca = 0;
    std::int64_t Glyf = 0;
    std::int64_t Hmtx = 0;
    int LocationFormat = 0; // 0 or 1: the "loca" table holds 16-bit halves or 32-bit offsets
    int GlyphCount = 0;     // glyphs past it are blank
    int LongMetrics = 0;    // glyphs with an advance of their own in "hmtx"
    int LineHeight = 0;     // ascent minus descent, above 0: what the atlas scales to its pixel size
};

// What ImGui's atlas reads of one glyph it draws, walked as stb_truetype (the
// atlas's font reader) walks it, to the byte: its metrics, its box and its
// outline with every part it is built of. stb_truetype trusts every offset
// and count in the file; here each is looked at before it is followed, and
// the font is refused (Refuse) at the first one that would read outside the
// file, end in one of the reader's assertions, or take it far beyond what any
// font asks of it.
class GlyphCheck {
public:
    GlyphCheck(const FontBytes& bytes, const GlyphTables& tables) : m_Bytes(bytes), m_Tables(tables) {}

    // The glyph the character map gives the character (above 0).
    void Check(int glyph, std::uint32_t character);

private:
    // One point of an outline as the reader keeps it (stbtt_vertex): a move,
    // a line or a curve to (X, Y), a curve's control point (Cx, Cy).
    struct Vertex {
        std::int16_t X = 0, Y = 0, Cx = 0, Cy = 0;
        std::uint8_t Type = 0;
    };
    struct Shape {
        std::vector<Vertex> Vertices;
        std::uint64_t Work = 1; // the reader's steps to read it, parts and copies included
        int Depth = 0;          // how deeply its parts nest
    };

    // Where the glyph's data starts in the file; -1 for a blank glyph.
    std::int64_t Offset(int glyph) const;
    const Shape& ShapeOf(int glyph, int depth);
    Shape ReadSimple(std::int64_t at, int contours) const;
    Shape ReadComposite(std::int64_t at, int depth);
    void CheckOutline(const Shape& shape, int x0, int y0, int x1, int y1) const;
    // "the glyph for U+0041 (glyph 36)"
    std::string Subject() const;

    const FontBytes& m_Bytes;
    GlyphTables m_Tables;
    std::map<int, Shape> m_Shapes; // each glyph read once, however often it is a part
    std::set<int> m_Open;          // being read: a part naming one of them is a loop
    std::uint64_t m_Work = 0;      // for every glyph checked so far
    int m_Glyph = 0;
    std::uint32_t m_Character = 0;
};

} // namespace Engine::Fonts

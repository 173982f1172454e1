#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace CoreTests {

// A TrueType font made in memory, small enough to say what each of its bytes
// is for: the tables a font reader needs (cmap, glyf, head, hhea, hmtx, loca,
// maxp) and the glyphs a test gives it. Glyph 0 is the blank "missing" glyph;
// AddGlyph adds the next ones.
class TestFont {
public:
    struct Point {
        std::int16_t X, Y;
        bool OnCurve = true;
    };
    // Another glyph placed in a glyph built of parts, moved by (X, Y).
    struct Part {
        int Glyph;
        std::int16_t X = 0, Y = 0;
        bool ByMatchingPoints = false; // placed by point numbers instead of an offset
    };
    struct Glyph {
        std::vector<std::vector<Point>> Contours; // a glyph of its own outline...
        std::vector<Part> Parts;                  // ...or one built of other glyphs
        // The box its header gives, x0, y0, x1, y1; without one, that of its
        // points (of its parts: 0, 0, 500, 700).
        std::optional<std::vector<std::int16_t>> Box;
    };

    // A square of 100 to 500 units, as a glyph of its own outline.
    static Glyph Square();

    int AddGlyph(const Glyph& glyph);
    void Map(std::uint32_t character, int glyph) { m_Characters[character] = glyph; }

    std::int16_t Ascent = 800;
    std::int16_t Descent = -200;

    struct Built {
        std::string Bytes;
        std::map<std::string, std::size_t> Tables; // where each table starts
        std::vector<std::size_t> Glyphs;           // where each glyph starts
    };
    Built Build() const;

private:
    std::vector<Glyph> m_Glyphs{Glyph{}};
    std::map<std::uint32_t, int> m_Characters;
};

// These fonts (each a font file's bytes) as one font collection, a .ttc.
std::string FontCollection(const std::vector<std::string>& fonts);

// Big-endian numbers into a font's bytes.
void PutU16(std::string& bytes, std::size_t at, std::uint16_t value);
void PutU32(std::string& bytes, std::size_t at, std::uint32_t value);

} // namespace CoreTests

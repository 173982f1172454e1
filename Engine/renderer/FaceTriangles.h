#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

// OBJ text in which faces of more than three corners are cut into triangles,
// one "f" line each, before the OBJ reader sees it.
//
// The reader cuts a face of more than four corners by ear clipping in time
// that grows with the square of its corners (2,000 faces of 999 corners held
// it for half a minute), and decides which corners bend inwards by the turn
// of each edge about the origin, not about the face: a concave face that does
// not lie round the origin comes out with triangles wound backwards or
// missing (an L-shaped face of area 3 beside the origin gave one triangle of
// area 1). A quadrilateral it splits along its shorter diagonal, which lies
// outside a concave one. So here, with the corners' positions read from the
// "v" lines:
// - a convex face (PolygonTriangles.h) of more than four corners becomes the
//   fan from its first corner, in time that grows with its corners; a convex
//   quadrilateral is left to the reader;
// - a concave face of up to MaxConcaveCorners corners is cut by ear
//   clipping, which keeps its area and winding;
// - a larger concave face, or one that would take too long to cut (it crosses
//   itself, say), is left out, and named in Refused();
// - a face with a corner whose position is not there (an index past the
//   vertices, or 0) becomes a fan, and the reader names the triangles that
//   have it, as it names a face.
// A triangle's corners are written with the numbers the reader takes from
// the face's corner words, not as the words are written, so that the
// triangles of a face take about as much text as the face.
class FaceTriangles {
public:
    // Up to this size, faces of the concave shapes measured (a star, a comb,
    // a spiral band of four turns) are cut and read in at most 3.2 times the
    // time of the same corners written as triangles (bench/ObjLoadBench.cpp,
    // optimised build); past it the work a corner takes keeps growing (a
    // star of 100,000 corners needs four times the allowance below).
    static constexpr std::size_t MaxConcaveCorners = 10000;
    // Corners and grid cells looked at in a cut, a corner of the face, before
    // the cut is given up: some nanoseconds each, so that no face holds the
    // loader much longer than its triangles would.
    static constexpr std::size_t WorkPerCorner = 256;

    struct Face {
        std::size_t Line;    // in the original text, from 1
        std::size_t Corners; // as written
        bool TooLarge;       // more than MaxConcaveCorners; else too slow to cut
    };

    // Scans the text as the reader splits it into lines (at LF, CR or CR LF)
    // and words (at blanks and tabs; a NUL byte ends a line's words).
    explicit FaceTriangles(std::string_view text);

    // Whether any face was cut or left out; if not, Text() is empty and the
    // original text is the one to read.
    bool Changed() const { return m_Changed; }
    const std::string& Text() const { return m_Text; }
    // The concave faces left out, in file order.
    const std::vector<Face>& Refused() const { return m_Refused; }

    // The reader's message about Text() with each line number it gives ("line
    // 12", "line: 12") told as the original text's line: every line of a cut
    // face is its face's line, and the lines after it move back by its extra
    // lines.
    std::string WithOriginalLines(const std::string& message) const;

private:
    struct Cut {
        std::size_t OriginalLine;
        std::size_t FirstLine; // in Text()
        std::size_t ExtraLines;
    };

    std::size_t OriginalLine(std::size_t line) const;

    bool m_Changed = false;
    std::vector<Face> m_Refused;
    std::vector<Cut> m_Cuts; // only those with extra lines
    std::string m_Text;
};

} // namespace Engine

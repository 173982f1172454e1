#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

// OBJ text in which every face of many corners is cut into a fan of
// triangles, one "f" line each, before the OBJ reader sees it.
//
// The reader triangulates a face of more than four corners by ear clipping:
// it cuts off one corner at a time, each time testing every corner left
// against the ear, which takes time that grows with the square of the
// corners (a face of 100,000 corners holds it for tens of seconds, of 200,000
// for minutes). It works in the axis plane that most nearly faces the first
// bend of the face, and cuts off the first ear that holds no other corner and
// passes its winding test (the ear's turn against the sign of the triangle
// its first edge spans with the origin): for a convex face wound round the
// origin that is a fan from the first corner, for one off the origin often a
// fan from another corner (a regular heptagon about (-3, 2) fans from its
// second). Faces of fewer corners than MinCorners are left to it, so what
// they give stays as it was; no model of the game comes near it. A larger face
// becomes the fan from its first corner (corners 0, i, i + 1 for each i),
// which keeps the face's winding and is right for any convex face, in time
// that grows with its corners.
class LargeFaceFans {
public:
    static constexpr std::size_t MinCorners = 1000;

    struct Face {
        std::size_t Line;    // in the original text, from 1
        std::size_t Corners; // as written
    };

    // Scans the text as the reader splits it into lines (at LF, CR or CR LF)
    // and words (at blanks and tabs; a NUL byte ends a line's words).
    explicit LargeFaceFans(std::string_view text);

    // The faces cut into fans, in file order; empty when there is none, and
    // then Text() is empty too and the original text is the one to read.
    const std::vector<Face>& Faces() const { return m_Faces; }
    const std::string& Text() const { return m_Text; }

    // The reader's message about Text() with each line number it gives ("line
    // 12", "line: 12") told as the original text's line: every line of a fan
    // is its face's line, and the lines after a fan move back by its extra
    // lines.
    std::string WithOriginalLines(const std::string& message) const;

private:
    struct Fan {
        std::size_t OriginalLine;
        std::size_t FirstLine; // in Text()
        std::size_t ExtraLines;
    };

    std::size_t OriginalLine(std::size_t line) const;

    std::vector<Face> m_Faces;
    std::vector<Fan> m_Fans;
    std::string m_Text;
};

} // namespace Engine

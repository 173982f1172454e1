#include "Engine/core/FontGlyphs.h"

#include <algorithm>
#include <cmath>

namespace Engine::Fonts {

namespace {

// The reader's kinds of outline points.
constexpr std::uint8_t Move = 1, Line = 2, Curve = 3;

// Far beyond what a font's Latin characters take: an accented letter is built
// of two or three parts nested once or twice, of some dozens of points. The
// reader follows parts without a limit (a glyph made of itself never ends),
// copies every part's points once more for each part after it, and flattens
// every curve into pieces as small as a third of a pixel: these bound the
// time and memory one start can spend on one font file.
constexpr int MostNesting = 8;
constexpr int MostParts = 64;
constexpr std::size_t MostPoints = 65536;
constexpr std::uint64_t MostWork = std::uint64_t(1) << 21;
// A glyph's box may span this many line heights, and its outline reach one
// line height past its box: the atlas makes room for the box and draws the
// outline into it, cut off at its edges.
constexpr int WidestBox = 4;

} // namespace

std::string GlyphCheck::Subject() const
{
    return "the glyph for " + CharacterName(m_Character) + " (glyph " + std::to_string(m_Glyph) + ")";
}

std::int64_t GlyphCheck::Offset(int glyph) const
{
    if (glyph >= m_Tables.GlyphCount)
        return -1;
    std::int64_t start = 0, end = 0;
    if (m_Tables.LocationFormat == 0) {
        start = m_Tables.Glyf + std::int64_t(m_Bytes.U16(m_Tables.Loca + std::int64_t(glyph) * 2)) * 2;
        end = m_Tables.Glyf + std::int64_t(m_Bytes.U16(m_Tables.Loca + std::int64_t(glyph) * 2 + 2)) * 2;
    } else {
        start = m_Tables.Glyf + m_Bytes.U32(m_Tables.Loca + std::int64_t(glyph) * 4);
        end = m_Tables.Glyf + m_Bytes.U32(m_Tables.Loca + std::int64_t(glyph) * 4 + 4);
    }
    // A glyph of no length is blank; the reader does not look at where the
    // next one ends otherwise.
    return start == end ? -1 : start;
}

void GlyphCheck::Check(int glyph, std::uint32_t character)
{
    m_Glyph = glyph;
    m_Character = character;
    try {
        // Its advance and left side bearing: a glyph past the last one of
        // its own repeats the last advance.
        const std::int64_t longMetrics = m_Tables.LongMetrics;
        if (glyph < longMetrics) {
            m_Bytes.S16(m_Tables.Hmtx + 4 * std::int64_t(glyph));
            m_Bytes.S16(m_Tables.Hmtx + 4 * std::int64_t(glyph) + 2);
        } else {
            m_Bytes.S16(m_Tables.Hmtx + 4 * (longMetrics - 1));
            m_Bytes.S16(m_Tables.Hmtx + 4 * longMetrics + 2 * (glyph - longMetrics));
        }

        const std::int64_t at = Offset(glyph);
        if (at < 0) {
            ++m_Work;
            return;
        }
        const int x0 = m_Bytes.S16(at + 2), y0 = m_Bytes.S16(at + 4);
        const int x1 = m_Bytes.S16(at + 6), y1 = m_Bytes.S16(at + 8);
        if (x1 < x0 || y1 < y0)
            Refuse(Subject() + " has a box that ends before it begins");
        const int widest = WidestBox * m_Tables.LineHeight;
        if (x1 - x0 > widest || y1 - y0 > widest)
            Refuse(Subject() + " is larger than " + std::to_string(WidestBox) + " line heights");

        const Shape& shape = ShapeOf(glyph, 0);
        m_Work += shape.Work;
        if (m_Work > MostWork)
            Refuse("its glyphs are made of far more points and parts than any font's");
        CheckOutline(shape, x0, y0, x1, y1);
    } catch (const PastTheEnd&) {
        Refuse(Subject() + " reaches past the end of the file");
    }
}

void GlyphCheck::CheckOutline(const Shape& shape, int x0, int y0, int x1, int y1) const
{
    const int margin = m_Tables.LineHeight;
    auto within = [&](int x, int y) { return x >= x0 - margin && x <= x1 + margin && y >= y0 - margin && y <= y1 + margin; };
    for (const Vertex& point : shape.Vertices) {
        if (!within(point.X, point.Y) || (point.Type == Curve && !within(point.Cx, point.Cy)))
            Refuse(Subject() + " has outline points more than a line height outside its box");
    }
}

const GlyphCheck::Shape& GlyphCheck::ShapeOf(int glyph, int depth)
{
    if (depth > MostNesting)
        Refuse(Subject() + " is built of parts nested more than " + std::to_string(MostNesting) + " deep");
    const auto known = m_Shapes.find(glyph);
    if (known != m_Shapes.end()) {
        if (depth + known->second.Depth > MostNesting)
            Refuse(Subject() + " is built of parts nested more than " + std::to_string(MostNesting) + " deep");
        return known->second;
    }
    if (m_Open.count(glyph))
        Refuse(Subject() + " is built of itself (glyph " + std::to_string(glyph) + " is a part of itself)");

    Shape shape;
    const std::int64_t at = Offset(glyph);
    if (at >= 0) {
        const int contours = m_Bytes.S16(at);
        if (contours > 0) {
            shape = ReadSimple(at, contours);
        } else if (contours < 0) {
            m_Open.insert(glyph);
            shape = ReadComposite(at, depth);
            m_Open.erase(glyph);
        }
    }
    if (shape.Work > MostWork)
        Refuse("its glyphs are made of far more points and parts than any font's");
    return m_Shapes.emplace(glyph, std::move(shape)).first->second;
}

// As stb_truetype reads a glyph of its own contours: the points' flags, their
// x and then their y steps, unpacked at the end of one array, then turned
// into moves, lines and curves written from its start, in the same array.
GlyphCheck::Shape GlyphCheck::ReadSimple(std::int64_t at, int contours) const
{
    const std::int64_t endPoints = at + 10;
    const int pointCount = 1 + m_Bytes.U16(endPoints + 2 * std::int64_t(contours) - 2);
    const std::int64_t instructions = m_Bytes.U16(endPoints + 2 * std::int64_t(contours));
    std::int64_t data = endPoints + 2 * std::int64_t(contours) + 2 + instructions;

    // The array the reader allocates: its own bound, which nothing may pass.
    const int room = pointCount + 2 * contours;
    std::vector<Vertex> points(static_cast<std::size_t>(room));
    const int unpacked = room - pointCount;

    std::uint8_t flags = 0, repeats = 0;
    for (int i = 0; i < pointCount; ++i) {
        if (repeats == 0) {
            flags = m_Bytes.U8(data++);
            if (flags & 8)
                repeats = m_Bytes.U8(data++);
        } else {
            --repeats;
        }
        points[unpacked + i].Type = flags;
    }
    std::int32_t x = 0;
    for (int i = 0; i < pointCount; ++i) {
        flags = points[unpacked + i].Type;
        if (flags & 2) {
            const std::int16_t step = m_Bytes.U8(data++);
            x += (flags & 16) ? step : -step;
        } else if (!(flags & 16)) {
            x += m_Bytes.S16(data);
            data += 2;
        }
        points[unpacked + i].X = static_cast<std::int16_t>(x);
    }
    std::int32_t y = 0;
    for (int i = 0; i < pointCount; ++i) {
        flags = points[unpacked + i].Type;
        if (flags & 4) {
            const std::int16_t step = m_Bytes.U8(data++);
            y += (flags & 32) ? step : -step;
        } else if (!(flags & 32)) {
            y += m_Bytes.S16(data);
            data += 2;
        }
        points[unpacked + i].Y = static_cast<std::int16_t>(y);
    }

    int written = 0;
    auto write = [&](std::uint8_t type, std::int32_t px, std::int32_t py, std::int32_t cx, std::int32_t cy) {
        if (written >= room)
            Refuse(Subject() + " has more points than its contours leave room for");
        points[written++] = {static_cast<std::int16_t>(px), static_cast<std::int16_t>(py), static_cast<std::int16_t>(cx),
                             static_cast<std::int16_t>(cy), type};
    };
    std::int32_t sx = 0, sy = 0, cx = 0, cy = 0, scx = 0, scy = 0;
    bool wasOff = false, startOff = false;
    auto close = [&] {
        if (startOff) {
            if (wasOff)
                write(Curve, (cx + scx) >> 1, (cy + scy) >> 1, cx, cy);
            write(Curve, sx, sy, scx, scy);
        } else if (wasOff) {
            write(Curve, sx, sy, cx, cy);
        } else {
            write(Line, sx, sy, 0, 0);
        }
    };
    int nextMove = 0, contour = 0;
    for (int i = 0; i < pointCount; ++i) {
        flags = points[unpacked + i].Type;
        x = points[unpacked + i].X;
        y = points[unpacked + i].Y;
        if (nextMove == i) {
            if (i != 0)
                close();
            startOff = !(flags & 1);
            if (startOff) {
                // A contour that starts off the curve starts on the point
                // after it, which the last point does not have.
                if (unpacked + i + 1 >= room)
                    Refuse(Subject() + " ends in a contour of one point off the curve");
                scx = x;
                scy = y;
                const Vertex& next = points[unpacked + i + 1];
                if (!(next.Type & 1)) {
                    sx = (x + next.X) >> 1;
                    sy = (y + next.Y) >> 1;
                } else {
                    sx = next.X;
                    sy = next.Y;
                    ++i;
                }
            } else {
                sx = x;
                sy = y;
            }
            write(Move, sx, sy, 0, 0);
            wasOff = false;
            nextMove = 1 + m_Bytes.U16(endPoints + 2 * std::int64_t(contour));
            ++contour;
        } else if (!(flags & 1)) {
            if (wasOff)
                write(Curve, (cx + x) >> 1, (cy + y) >> 1, cx, cy);
            cx = x;
            cy = y;
            wasOff = true;
        } else {
            if (wasOff)
                write(Curve, x, y, cx, cy);
            else
                write(Line, x, y, 0, 0);
            wasOff = false;
        }
    }
    close();
    points.resize(static_cast<std::size_t>(written));
    if (points.size() > MostPoints)
        Refuse(Subject() + " has more points than any font's glyph");

    Shape shape;
    shape.Work = static_cast<std::uint64_t>(room);
    shape.Vertices = std::move(points);
    return shape;
}

// As stb_truetype reads a glyph built of other glyphs: each part placed by an
// offset and scaled, its points appended to those before.
GlyphCheck::Shape GlyphCheck::ReadComposite(std::int64_t at, int depth)
{
    Shape shape;
    std::int64_t data = at + 10;
    int parts = 0;
    bool more = true;
    while (more) {
        if (++parts > MostParts)
            Refuse(Subject() + " is built of more than " + std::to_string(MostParts) + " parts");
        const std::uint16_t flags = m_Bytes.U16(data);
        const std::uint16_t part = m_Bytes.U16(data + 2);
        data += 4;
        float matrix[6] = {1, 0, 0, 1, 0, 0};
        // The reader stops on an assertion for a part placed by matching points.
        if (!(flags & 2))
            Refuse(Subject() + " places a part by matching points, which the font reader cannot do");
        if (flags & 1) {
            matrix[4] = m_Bytes.S16(data);
            matrix[5] = m_Bytes.S16(data + 2);
            data += 4;
        } else {
            matrix[4] = m_Bytes.S8(data);
            matrix[5] = m_Bytes.S8(data + 1);
            data += 2;
        }
        if (flags & (1 << 3)) {
            matrix[0] = matrix[3] = m_Bytes.S16(data) / 16384.0f;
            matrix[1] = matrix[2] = 0;
            data += 2;
        } else if (flags & (1 << 6)) {
            matrix[0] = m_Bytes.S16(data) / 16384.0f;
            matrix[1] = matrix[2] = 0;
            matrix[3] = m_Bytes.S16(data + 2) / 16384.0f;
            data += 4;
        } else if (flags & (1 << 7)) {
            matrix[0] = m_Bytes.S16(data) / 16384.0f;
            matrix[1] = m_Bytes.S16(data + 2) / 16384.0f;
            matrix[2] = m_Bytes.S16(data + 4) / 16384.0f;
            matrix[3] = m_Bytes.S16(data + 6) / 16384.0f;
            data += 8;
        }
        const float scaleX = std::sqrt(matrix[0] * matrix[0] + matrix[1] * matrix[1]);
        const float scaleY = std::sqrt(matrix[2] * matrix[2] + matrix[3] * matrix[3]);

        const Shape& placed = ShapeOf(part, depth + 1);
        shape.Work += placed.Work;
        shape.Depth = std::max(shape.Depth, placed.Depth + 1);
        const std::size_t count = placed.Vertices.size();
        if (count > 0) {
            if (shape.Vertices.size() + count > MostPoints)
                Refuse(Subject() + " has more points than any font's glyph");
            // Placed, then copied with every point before it into a new array.
            shape.Work += count + shape.Vertices.size() + count;
            // The reader keeps coordinates in 16 bits: a point placed past
            // them is no number it can hold.
            auto place = [&](std::int16_t px, std::int16_t py, float scale, float a, float b, float offset) {
                const float value = scale * (a * px + b * py + offset);
                if (!(value > -32769.0f && value < 32768.0f))
                    Refuse(Subject() + " places a part past the coordinates a glyph can have");
                return static_cast<std::int16_t>(value);
            };
            for (const Vertex& point : placed.Vertices) {
                Vertex moved = point;
                moved.X = place(point.X, point.Y, scaleX, matrix[0], matrix[2], matrix[4]);
                moved.Y = place(point.X, point.Y, scaleY, matrix[1], matrix[3], matrix[5]);
                moved.Cx = place(point.Cx, point.Cy, scaleX, matrix[0], matrix[2], matrix[4]);
                moved.Cy = place(point.Cx, point.Cy, scaleY, matrix[1], matrix[3], matrix[5]);
                shape.Vertices.push_back(moved);
            }
        }
        more = flags & (1 << 5);
    }
    return shape;
}

} // namespace Engine::Fonts

#include "Engine/renderer/PolygonTriangles.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace Engine {

namespace {

using Point = std::array<double, 2>;

double Cross(const Point& a, const Point& b, const Point& c)
{
    return (b[0] - a[0]) * (c[1] - b[1]) - (b[1] - a[1]) * (c[0] - b[0]);
}

// Whether p lies in the triangle abc (wound counter-clockwise for sign +1,
// clockwise for -1) or on its edges.
bool InTriangle(const Point& p, const Point& a, const Point& b, const Point& c, double sign)
{
    auto side = [&](const Point& from, const Point& to) {
        return sign * ((to[0] - from[0]) * (p[1] - from[1]) - (to[1] - from[1]) * (p[0] - from[0]));
    };
    return side(a, b) >= 0.0 && side(b, c) >= 0.0 && side(c, a) >= 0.0;
}

// The share of a polygon's size by which a corner may lie inside the line
// between its neighbours and the polygon still count as convex.
constexpr double RoundingShare = 1e-5;

int SignOf(double value)
{
    return value > 0.0 ? 1 : value < 0.0 ? -1 : 0;
}

// The corners that bend inwards, by the cells of a grid over their bounds
// (about one corner a cell, the cells as long and wide as the corners spread,
// so that corners along a line spread over as many cells), and all together:
// a corner that comes to bend outwards is taken out of both, so a test looks
// at the corners near the ear, or at all that are left when they are fewer.
// The bounds must be finite numbers.
class InwardCorners {
public:
    InwardCorners(const std::vector<Point>& points, const std::vector<char>& inward) : m_Points(points)
    {
        for (std::size_t i = 0; i < points.size(); ++i) {
            if (!inward[i])
                continue;
            if (m_All.Size() == 0)
                m_Low = m_High = points[i];
            for (int axis = 0; axis < 2; ++axis) {
                m_Low[axis] = std::min(m_Low[axis], points[i][axis]);
                m_High[axis] = std::max(m_High[axis], points[i][axis]);
            }
            m_All.Add(static_cast<std::uint32_t>(i));
        }
        // Columns and rows in the ratio of the bounds' sides, about as many
        // cells as corners all told.
        const double corners = static_cast<double>(std::max<std::size_t>(1, m_All.Size()));
        const double width = m_High[0] - m_Low[0], height = m_High[1] - m_Low[1];
        double columns = 1.0;
        if (width > 0.0 && height > 0.0)
            columns = std::sqrt(corners * (width / height));
        else if (width > 0.0)
            columns = corners;
        columns = std::clamp(std::round(columns), 1.0, corners);
        m_Sides = {static_cast<std::size_t>(columns),
                   static_cast<std::size_t>(std::clamp(std::round(corners / columns), 1.0, corners))};
        m_Cells.resize(m_Sides[0] * m_Sides[1]);
        for (const std::uint32_t i : m_All.Corners)
            m_Cells[CellOf(points[i])].Add(i);
        m_InCell.resize(points.size());
        for (Bucket& cell : m_Cells)
            for (std::size_t k = 0; k < cell.Corners.size(); ++k)
                m_InCell[cell.Corners[k]] = k;
        m_InAll.resize(points.size());
        for (std::size_t k = 0; k < m_All.Corners.size(); ++k)
            m_InAll[m_All.Corners[k]] = k;
    }

    bool Holds(std::uint32_t corner) const
    {
        const auto& all = m_All.Corners;
        return m_InAll[corner] < all.size() && all[m_InAll[corner]] == corner;
    }

    void Remove(std::uint32_t corner)
    {
        if (!Holds(corner))
            return;
        m_Cells[CellOf(m_Points[corner])].Remove(corner, m_InCell);
        m_All.Remove(corner, m_InAll);
    }

    // Whether a corner still bending inwards, other than a, b and c and not on
    // one of them, lies in the triangle abc. Counts each corner and cell
    // looked at.
    bool AnyIn(std::uint32_t a, std::uint32_t b, std::uint32_t c, double sign, std::size_t& work) const
    {
        const Point &pa = m_Points[a], &pb = m_Points[b], &pc = m_Points[c];
        const Point low{std::min({pa[0], pb[0], pc[0]}), std::min({pa[1], pb[1], pc[1]})};
        const Point high{std::max({pa[0], pb[0], pc[0]}), std::max({pa[1], pb[1], pc[1]})};
        auto in = [&](std::uint32_t r) {
            ++work;
            if (r == a || r == b || r == c)
                return false;
            const Point& p = m_Points[r];
            if (p == pa || p == pb || p == pc)
                return false;
            return p[0] >= low[0] && p[0] <= high[0] && p[1] >= low[1] && p[1] <= high[1] &&
                   InTriangle(p, pa, pb, pc, sign);
        };
        // In each row, only the cells under the triangle: a long thin one
        // across the grid's bounds covers few of those its bounds do.
        // A triangle over few cells has them all looked at, which is quicker.
        const std::size_t y0 = Column(low[1], 1), y1 = Column(high[1], 1);
        const std::size_t left = Column(low[0], 0), right = Column(high[0], 0);
        const bool fewCells = (right - left + 1) * (y1 - y0 + 1) <= FewCells;
        auto columns = [&](std::size_t row) {
            return fewCells ? std::pair{left, right} : ColumnsInRow(row, pa, pb, pc);
        };
        std::size_t cells = 0;
        for (std::size_t y = y0; y <= y1 && cells <= m_All.Size() && !fewCells; ++y) {
            const auto [x0, x1] = columns(y);
            cells += x1 >= x0 ? x1 - x0 + 1 : 0;
        }
        if (cells > m_All.Size())
            return std::any_of(m_All.Corners.begin(), m_All.Corners.end(), in);
        for (std::size_t y = y0; y <= y1; ++y) {
            const auto [x0, x1] = columns(y);
            for (std::size_t x = x0; x <= x1 && x1 >= x0; ++x) {
                ++work;
                const std::vector<std::uint32_t>& corners = m_Cells[y * m_Sides[0] + x].Corners;
                if (std::any_of(corners.begin(), corners.end(), in))
                    return true;
            }
        }
        return false;
    }

private:
    static constexpr std::size_t FewCells = 256;

    // Corners in no order, each taken out by moving the last into its place.
    struct Bucket {
        std::vector<std::uint32_t> Corners;
        std::size_t Size() const { return Corners.size(); }
        void Add(std::uint32_t corner) { Corners.push_back(corner); }
        void Remove(std::uint32_t corner, std::vector<std::size_t>& placeOf)
        {
            const std::size_t place = placeOf[corner];
            Corners[place] = Corners.back();
            placeOf[Corners[place]] = place;
            Corners.pop_back();
        }
    };

    // A point outside the bounds (one that does not bend inwards) is in the
    // nearest cell, which keeps the cells of a triangle's bounds together.
    std::size_t Column(double at, int axis) const
    {
        const double extent = m_High[axis] - m_Low[axis];
        const auto side = static_cast<double>(m_Sides[axis]);
        if (!(extent > 0.0))
            return 0;
        const double cell = std::floor((at - m_Low[axis]) / extent * side);
        return cell >= 0.0 ? static_cast<std::size_t>(std::min(cell, side - 1.0)) : 0;
    }
    // The columns of a row that the triangle abc lies over, one more each
    // side for rounding, and the row taken half a row higher and lower; none
    // (first past last) when it misses the row.
    std::pair<std::size_t, std::size_t> ColumnsInRow(std::size_t row, const Point& a, const Point& b,
                                                     const Point& c) const
    {
        double bottom = m_Low[1], top = m_High[1];
        if (m_Sides[1] > 1) {
            const double height = (m_High[1] - m_Low[1]) / static_cast<double>(m_Sides[1]);
            bottom = m_Low[1] + (static_cast<double>(row) - 0.5) * height;
            top = m_Low[1] + (static_cast<double>(row) + 1.5) * height;
        }
        double left = INFINITY, right = -INFINITY;
        auto take = [&](double x) {
            left = std::min(left, x);
            right = std::max(right, x);
        };
        const Point* corners[3] = {&a, &b, &c};
        for (int i = 0; i < 3; ++i) {
            const Point& p = *corners[i];
            const Point& q = *corners[(i + 1) % 3];
            if (p[1] >= bottom && p[1] <= top)
                take(p[0]);
            for (const double at : {bottom, top})
                if ((p[1] - at) * (q[1] - at) < 0.0)
                    take(p[0] + (at - p[1]) * (q[0] - p[0]) / (q[1] - p[1]));
        }
        if (!(left <= right))
            return {1, 0};
        const std::size_t first = Column(left, 0), last = Column(right, 0);
        return {first > 0 ? first - 1 : 0, std::min(last + 1, m_Sides[0] - 1)};
    }
    std::size_t CellOf(const Point& p) const { return Column(p[1], 1) * m_Sides[0] + Column(p[0], 0); }

    const std::vector<Point>& m_Points;
    Point m_Low{}, m_High{};
    std::array<std::size_t, 2> m_Sides{1, 1}; // columns, rows
    std::vector<Bucket> m_Cells;
    Bucket m_All;
    std::vector<std::size_t> m_InCell, m_InAll; // each corner's place in its cell and in m_All
};

} // namespace

ProjectedPolygon Project(const std::vector<glm::dvec3>& corners)
{
    glm::dvec3 normal(0.0);
    for (std::size_t i = 0; i < corners.size(); ++i) {
        const glm::dvec3& p = corners[i];
        const glm::dvec3& q = corners[(i + 1) % corners.size()];
        normal += glm::dvec3((p.y - q.y) * (p.z + q.z), (p.z - q.z) * (p.x + q.x), (p.x - q.x) * (p.y + q.y));
    }
    // Drop the axis the normal leans along most; the other two, in turn after
    // it, keep the winding as seen from the side the normal points to.
    const glm::dvec3 size(std::fabs(normal.x), std::fabs(normal.y), std::fabs(normal.z));
    const int dropped = size.x >= size.y && size.x >= size.z ? 0 : size.y >= size.z ? 1 : 2;
    const int u = (dropped + 1) % 3, v = (dropped + 2) % 3;

    ProjectedPolygon polygon;
    polygon.Points.reserve(corners.size());
    for (const glm::dvec3& corner : corners)
        polygon.Points.push_back({corner[u], corner[v]});
    for (std::size_t i = 0; i < corners.size(); ++i) {
        const Point& p = polygon.Points[i];
        const Point& q = polygon.Points[(i + 1) % corners.size()];
        polygon.TwiceArea += p[0] * q[1] - q[0] * p[1];
    }
    return polygon;
}

bool IsConvex(const ProjectedPolygon& polygon)
{
    const std::vector<Point>& points = polygon.Points;
    if (!std::isfinite(polygon.TwiceArea) || polygon.TwiceArea == 0.0)
        return true;
    // The edges that have a length, in order: each turn is from one to the next.
    std::vector<Point> edges;
    edges.reserve(points.size());
    for (std::size_t i = 0; i < points.size(); ++i) {
        const Point& p = points[i];
        const Point& q = points[(i + 1) % points.size()];
        if (p != q)
            edges.push_back({q[0] - p[0], q[1] - p[1]});
    }
    const int turn = SignOf(polygon.TwiceArea);
    // Positions written with a few decimals bend a fine circle's corners in
    // and out by its rounding: a dent or a step no deeper than this share of
    // the polygon's size counts as straight, so the fan is off by no more.
    double extent = 0.0;
    {
        std::array<double, 2> low = points[0], high = points[0];
        for (const Point& p : points)
            for (int axis = 0; axis < 2; ++axis) {
                low[axis] = std::min(low[axis], p[axis]);
                high[axis] = std::max(high[axis], p[axis]);
            }
        extent = std::max(high[0] - low[0], high[1] - low[1]);
    }
    const double straight = RoundingShare * extent;
    // Turning once round, an edge's x (and y) changes sign twice at most.
    struct SignChanges {
        double Straight;
        int First = 0;
        int Last = 0;
        int Count = 0;
        void Add(double value)
        {
            const int sign = std::fabs(value) <= Straight ? 0 : SignOf(value);
            if (sign == 0)
                return;
            if (Last != 0 && sign != Last)
                ++Count;
            if (First == 0)
                First = sign;
            Last = sign;
        }
        // Round from the last edge to the first again.
        int AllRound() const { return Count + (Last != First ? 1 : 0); }
    } x{straight}, y{straight};
    for (std::size_t i = 0; i < edges.size(); ++i) {
        const Point& e = edges[i];
        const Point& f = edges[(i + 1) % edges.size()];
        const double cross = e[0] * f[1] - e[1] * f[0];
        // How far the corner lies off the line between its neighbours.
        const double chord = std::hypot(e[0] + f[0], e[1] + f[1]);
        if (SignOf(cross) == -turn && std::fabs(cross) > straight * chord)
            return false;
        // A straight turn back: a spike of no width.
        if (cross == 0.0 && e[0] * f[0] + e[1] * f[1] < 0.0)
            return false;
        x.Add(e[0]);
        y.Add(e[1]);
    }
    if (x.AllRound() > 2 || y.AllRound() > 2)
        return false;
    // A long thin polygon can dent by less than the share above and still
    // give fan triangles wound backwards: those wound against the polygon may
    // cover no more than that share of its area.
    const Point& apex = points[0];
    double backward = 0.0;
    for (std::size_t i = 1; i + 1 < points.size(); ++i) {
        const Point& p = points[i];
        const Point& q = points[i + 1];
        const double twice = (p[0] - apex[0]) * (q[1] - apex[1]) - (p[1] - apex[1]) * (q[0] - apex[0]);
        if (SignOf(twice) == -turn)
            backward += std::fabs(twice);
    }
    return backward <= RoundingShare * std::fabs(polygon.TwiceArea);
}

std::vector<PolygonTriangle> FanTriangles(std::size_t corners)
{
    std::vector<PolygonTriangle> triangles;
    triangles.reserve(corners > 2 ? corners - 2 : 0);
    for (std::size_t i = 1; i + 1 < corners; ++i)
        triangles.push_back({0, static_cast<std::uint32_t>(i), static_cast<std::uint32_t>(i + 1)});
    return triangles;
}

std::optional<std::vector<PolygonTriangle>> EarTriangles(const ProjectedPolygon& polygon, std::size_t workPerCorner)
{
    const std::vector<Point>& points = polygon.Points;
    const std::size_t n = points.size();
    if (n < 3 || !std::isfinite(polygon.TwiceArea) || polygon.TwiceArea == 0.0)
        return std::nullopt;
    // Bounds whose sides are not finite numbers place no corner in a grid.
    for (int axis = 0; axis < 2; ++axis) {
        const auto along = [axis](const Point& p, const Point& q) { return p[axis] < q[axis]; };
        const auto [low, high] = std::minmax_element(points.begin(), points.end(), along);
        if (!std::isfinite((*high)[axis] - (*low)[axis]))
            return std::nullopt;
    }
    const double sign = polygon.TwiceArea > 0.0 ? 1.0 : -1.0;
    const std::size_t budget = workPerCorner * n;

    std::vector<std::uint32_t> prev(n), next(n);
    for (std::size_t i = 0; i < n; ++i) {
        prev[i] = static_cast<std::uint32_t>((i + n - 1) % n);
        next[i] = static_cast<std::uint32_t>((i + 1) % n);
    }
    // How far a corner bends outwards (positive) or inwards (negative).
    auto bend = [&](std::uint32_t i) { return sign * Cross(points[prev[i]], points[i], points[next[i]]); };

    // Straight corners, repeated ones and zero-width spikes go first, in one
    // pass: they cover nothing, and many of them along a line would each be
    // looked at in every ear's test. A neighbour that comes to be straight
    // is looked at again.
    std::size_t left = n;
    std::vector<char> dropped(n);
    std::vector<std::uint32_t> toLook(n);
    for (std::uint32_t i = 0; i < n; ++i)
        toLook[i] = n - 1 - i;
    std::uint32_t ear = 0;
    while (!toLook.empty() && left > 3) {
        const std::uint32_t i = toLook.back();
        toLook.pop_back();
        if (dropped[i] || bend(i) != 0.0) {
            if (!dropped[i])
                ear = i;
            continue;
        }
        dropped[i] = 1;
        next[prev[i]] = next[i];
        prev[next[i]] = prev[i];
        --left;
        toLook.push_back(next[i]);
        toLook.push_back(prev[i]);
    }
    while (dropped[ear])
        ear = (ear + 1) % static_cast<std::uint32_t>(n);

    std::vector<char> inward(n);
    for (std::uint32_t i = 0; i < n; ++i)
        inward[i] = !dropped[i] && bend(i) < 0.0;
    InwardCorners inwardCorners(points, inward);

    std::vector<PolygonTriangle> triangles;
    triangles.reserve(n - 2);
    std::size_t work = 0;
    auto cut = [&](std::uint32_t ear, bool withTriangle) {
        const std::uint32_t a = prev[ear], c = next[ear];
        if (withTriangle)
            triangles.push_back({a, ear, c});
        next[a] = c;
        prev[c] = a;
        --left;
        inwardCorners.Remove(ear);
        // A corner that comes to bend outwards stays so while the polygon
        // does not cross itself.
        for (const std::uint32_t neighbour : {a, c})
            if (bend(neighbour) > 0.0)
                inwardCorners.Remove(neighbour);
    };

    std::uint32_t stop = ear;
    while (left > 3) {
        if (++work > budget)
            return std::nullopt;
        const std::uint32_t a = prev[ear], c = next[ear];
        const double b = bend(ear);
        if (b == 0.0 || (b > 0.0 && !inwardCorners.AnyIn(a, ear, c, sign, work))) {
            // A straight corner covers nothing: dropped without a triangle.
            cut(ear, b != 0.0);
            ear = stop = c;
            continue;
        }
        ear = c;
        if (ear != stop)
            continue;
        // Round once without an ear: the polygon crosses itself, or its
        // numbers are too close to tell. The first corner that bends outwards
        // goes all the same, so the cut ends.
        std::uint32_t outward = ear;
        for (std::uint32_t i = next[ear]; i != ear; i = next[i]) {
            if (bend(i) > 0.0) {
                outward = i;
                break;
            }
        }
        const std::uint32_t after = next[outward];
        cut(outward, true);
        ear = stop = after;
    }
    if (Cross(points[prev[ear]], points[ear], points[next[ear]]) != 0.0)
        triangles.push_back({prev[ear], ear, next[ear]});
    return triangles;
}

} // namespace Engine

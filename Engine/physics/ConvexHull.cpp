// Convex hulls of many points with a vertex limit, grown from outside in: the
// exact hull of the corners chosen so far, then for each of its faces the point
// that stands out farthest beyond it, found in a tree of boxes without looking
// at every point. The corners that stand out most go in first, until no point
// stands out by more than a thousandth of the size or the limit is reached.
// Each round looks at a few hundred faces, so the time is that of building the
// tree, n log n. (Bullet's incremental hull compares every point with every
// other while it merges near duplicates, which froze the start for meshes of
// some ten thousand vertices; over a sample of the points it could miss a low
// feature on a broad face, and by its own rule it leaves out a corner that is
// not the farthest along a cone of directions, low bosses among them.)

#include "Engine/physics/ConvexHull.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <numeric>

#include <LinearMath/btConvexHullComputer.h>

#include <glm/geometric.hpp>

#include "Engine/physics/PointSpan.h"

namespace Engine::Physics::Internal {

namespace {

// A point that stands out of the hull by no more than this fraction of the
// diagonal of the points' box is left out.
constexpr float Outstanding = 1e-3f;

// With the point that stands out most, a round also takes those that stand out
// at least this fraction as far (and lie apart from it): nearly the order of
// one corner at a time, which spreads the corners of a round body as evenly as
// the library's own hull does, in a few dozen rounds instead of hundreds.
constexpr float KeptRise = 0.7f;

// The points in a tree of boxes, each node's points halved between its two
// children along the longest side of its box: the point farthest along a
// direction is found looking only into boxes that reach farther than the best
// point so far, a few dozen of them instead of every point.
class PointTree {
public:
    explicit PointTree(const std::vector<glm::vec3>& points) : m_Points(points), m_Order(points.size())
    {
        std::iota(m_Order.begin(), m_Order.end(), 0u);
        m_Nodes.reserve(2 * points.size() / LeafSize + 1);
        Build(0, static_cast<uint32_t>(points.size()));
    }

    glm::vec3 Size() const { return m_Nodes[0].Hi - m_Nodes[0].Lo; }

    // The points farthest along -x, +x, -y, +y, -z and +z.
    AxisExtremes Extremes() const
    {
        AxisExtremes extremes{};
        for (int axis = 0; axis < 3; ++axis) {
            for (int high = 0; high < 2; ++high) {
                glm::vec3 direction(0.0f);
                direction[axis] = high ? 1.0f : -1.0f;
                extremes[static_cast<size_t>(2 * axis + high)] = Farthest(direction);
            }
        }
        return extremes;
    }

    // The index of the point farthest along the direction.
    uint32_t Farthest(const glm::vec3& direction) const
    {
        float farthest = -std::numeric_limits<float>::infinity();
        uint32_t found = m_Order[0];
        Search(0, direction, farthest, found);
        return found;
    }

private:
    static constexpr uint32_t LeafSize = 16;

    struct Node {
        glm::vec3 Lo, Hi;
        uint32_t First = 0, Count = 0;
        uint32_t Left = 0, Right = 0; // 0 for a leaf: the root is no one's child
    };

    uint32_t Build(uint32_t first, uint32_t count)
    {
        Node node;
        node.First = first;
        node.Count = count;
        node.Lo = node.Hi = m_Points[m_Order[first]];
        for (uint32_t i = first; i < first + count; ++i) {
            node.Lo = glm::min(node.Lo, m_Points[m_Order[i]]);
            node.Hi = glm::max(node.Hi, m_Points[m_Order[i]]);
        }
        const auto index = static_cast<uint32_t>(m_Nodes.size());
        m_Nodes.push_back(node);

        const glm::vec3 size = node.Hi - node.Lo;
        const int axis = size.x >= size.y && size.x >= size.z ? 0 : (size.y >= size.z ? 1 : 2);
        if (count <= LeafSize || size[axis] <= 0.0f)
            return index; // few points, or all in one place
        const uint32_t half = count / 2;
        const auto begin = m_Order.begin() + first;
        std::nth_element(begin, begin + half, begin + count,
                         [&](uint32_t a, uint32_t b) { return m_Points[a][axis] < m_Points[b][axis]; });
        const uint32_t left = Build(first, half);
        const uint32_t right = Build(first + half, count - half);
        m_Nodes[index].Left = left;
        m_Nodes[index].Right = right;
        return index;
    }

    // The farthest any point of the node's box can be along the direction.
    float Reach(const Node& node, const glm::vec3& direction) const
    {
        return glm::dot((node.Lo + node.Hi) * 0.5f, direction) + glm::dot((node.Hi - node.Lo) * 0.5f, glm::abs(direction));
    }

    void Search(uint32_t index, const glm::vec3& direction, float& farthest, uint32_t& found) const
    {
        const Node& node = m_Nodes[index];
        if (node.Left == 0) {
            for (uint32_t i = node.First; i < node.First + node.Count; ++i) {
                const float along = glm::dot(m_Points[m_Order[i]], direction);
                if (along > farthest) {
                    farthest = along;
                    found = m_Order[i];
                }
            }
            return;
        }
        const float leftReach = Reach(m_Nodes[node.Left], direction);
        const float rightReach = Reach(m_Nodes[node.Right], direction);
        const bool leftFirst = leftReach >= rightReach;
        const uint32_t first = leftFirst ? node.Left : node.Right, second = leftFirst ? node.Right : node.Left;
        if (std::max(leftReach, rightReach) > farthest)
            Search(first, direction, farthest, found);
        if (std::min(leftReach, rightReach) > farthest)
            Search(second, direction, farthest, found);
    }

    const std::vector<glm::vec3>& m_Points;
    std::vector<uint32_t> m_Order;
    std::vector<Node> m_Nodes;
};

// The corners of the exact convex hull of the chosen points (indices into the
// points), and the outward plane of each face: its unit normal and how far
// along it the face lies.
struct Face {
    std::vector<uint32_t> Corners; // in increasing order: the same face gives the same list
    glm::vec3 Normal{0.0f};
    float Offset = 0.0f;
};

struct ExactHull {
    std::vector<uint32_t> Corners;
    std::vector<Face> Faces;
};

ExactHull HullOf(const std::vector<glm::vec3>& points, const std::vector<uint32_t>& chosen)
{
    std::vector<glm::vec3> coordinates;
    coordinates.reserve(chosen.size());
    for (uint32_t index : chosen)
        coordinates.push_back(points[index]);
    btConvexHullComputer computer;
    computer.compute(&coordinates[0].x, static_cast<int>(sizeof(glm::vec3)), static_cast<int>(coordinates.size()), 0.0f,
                     0.0f);

    ExactHull hull;
    hull.Corners.reserve(static_cast<size_t>(computer.vertices.size()));
    for (int i = 0; i < computer.vertices.size(); ++i)
        hull.Corners.push_back(chosen[static_cast<size_t>(computer.original_vertex_index[i])]);
    const auto corner = [&](int vertex) { return points[hull.Corners[static_cast<size_t>(vertex)]]; };

    glm::vec3 centre(0.0f);
    for (uint32_t index : hull.Corners)
        centre += points[index];
    centre /= static_cast<float>(std::max<size_t>(1, hull.Corners.size()));

    for (int index = 0; index < computer.faces.size(); ++index) {
        // Newell's normal of the face's loop of corners: sound for any flat polygon.
        const btConvexHullComputer::Edge* first = &computer.edges[computer.faces[index]];
        const btConvexHullComputer::Edge* edge = first;
        glm::vec3 normal(0.0f);
        do {
            const glm::vec3 a = corner(edge->getSourceVertex()) - centre, b = corner(edge->getTargetVertex()) - centre;
            normal += glm::vec3((a.y - b.y) * (a.z + b.z), (a.z - b.z) * (a.x + b.x), (a.x - b.x) * (a.y + b.y));
            edge = edge->getNextEdgeOfFace();
        } while (edge != first);
        const float length = glm::length(normal);
        if (!(length > 0.0f))
            continue;
        normal /= length;
        if (glm::dot(normal, corner(first->getSourceVertex()) - centre) < 0.0f)
            normal = -normal;
        Face face{{}, normal, -std::numeric_limits<float>::infinity()};
        edge = first;
        do {
            face.Offset = std::max(face.Offset, glm::dot(normal, corner(edge->getSourceVertex())));
            face.Corners.push_back(hull.Corners[static_cast<size_t>(edge->getSourceVertex())]);
            edge = edge->getNextEdgeOfFace();
        } while (edge != first);
        std::sort(face.Corners.begin(), face.Corners.end());
        hull.Faces.push_back(std::move(face));
    }
    return hull;
}

} // namespace

std::vector<glm::vec3> ReducedConvexHull(const std::vector<glm::vec3>& points, uint32_t maxVertices,
                                         std::string* flatness)
{
    if (maxVertices < 4)
        return {};
    const auto flat = [&](const PointSpan& span) {
        if (flatness)
            *flatness = span.Flatness;
        return std::vector<glm::vec3>{};
    };
    if (points.size() < 2)
        return flat(SpanOf(points, {})); // no tree to search, and no extremes to look at
    const PointTree tree(points);
    const PointSpan span = SpanOf(points, tree.Extremes());
    if (!span.SpansVolume())
        return flat(span);
    const float diagonal = glm::length(tree.Size());
    std::vector<uint32_t> chosen(span.Corners.begin(), span.Corners.end());

    // The point farthest beyond each face of the last hull: a face that the
    // next corner leaves as it was keeps its point without a search.
    struct Beyond {
        float Rise = 0.0f;
        uint32_t Point = 0;
    };
    std::map<std::vector<uint32_t>, Beyond> beyond;
    const float outstanding = diagonal * Outstanding;
    for (;;) {
        ExactHull hull = HullOf(points, chosen);
        chosen = std::move(hull.Corners);
        if (chosen.size() >= maxVertices)
            break;

        std::map<std::vector<uint32_t>, Beyond> next;
        std::vector<std::pair<const Face*, Beyond>> outside;
        for (const Face& face : hull.Faces) {
            Beyond found;
            if (const auto known = beyond.find(face.Corners); known != beyond.end()) {
                found = known->second;
            } else {
                found.Point = tree.Farthest(face.Normal);
                found.Rise = glm::dot(face.Normal, points[found.Point]) - face.Offset;
            }
            next.emplace(face.Corners, found);
            if (found.Rise > outstanding)
                outside.emplace_back(&face, found);
        }
        beyond = std::move(next);
        if (outside.empty())
            break;

        // The point that stands out most goes in, and with it others that stand
        // out about as far where neither takes away the face the other stands
        // out of: what adding them one by one would do, in fewer rounds.
        std::sort(outside.begin(), outside.end(), [](const auto& x, const auto& y) {
            return x.second.Rise > y.second.Rise || (x.second.Rise == y.second.Rise && x.second.Point < y.second.Point);
        });
        const float kept = outside.front().second.Rise * KeptRise;
        std::vector<std::pair<const Face*, uint32_t>> taken;
        for (const auto& [face, found] : outside) {
            if (found.Rise < kept || chosen.size() >= maxVertices)
                break;
            const auto sees = [&](const Face& f, uint32_t point) {
                return glm::dot(f.Normal, points[point]) > f.Offset;
            };
            bool apart = true;
            for (const auto& [otherFace, otherPoint] : taken)
                apart = apart && otherPoint != found.Point && !sees(*face, otherPoint) && !sees(*otherFace, found.Point);
            if (!apart)
                continue;
            taken.emplace_back(face, found.Point);
            chosen.push_back(found.Point);
        }
    }

    if (chosen.size() < 4)
        return {};
    std::sort(chosen.begin(), chosen.end()); // the mesh's own order
    std::vector<glm::vec3> corners;
    corners.reserve(chosen.size());
    for (uint32_t index : chosen)
        corners.push_back(points[index]);
    return corners;
}

} // namespace Engine::Physics::Internal

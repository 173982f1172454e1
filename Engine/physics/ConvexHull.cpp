// Convex hulls of many points in two passes: a few thousand points that keep
// the shape (the farthest along directions spread over the sphere, found in a
// tree of boxes in n log n), then the incremental hull with a vertex limit
// over those. The incremental hull alone compares every point with every other
// while it merges near duplicates, which froze the start for meshes of some
// ten thousand vertices and more.

#include "Engine/physics/ConvexHull.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <numeric>

#include <LinearMath/btConvexHull.h>

#include <glm/geometric.hpp>

#include "Engine/physics/PhysicsInternal.h"

namespace Engine::Physics::Internal {

namespace {

// The incremental hull gets about this many candidates at most: few enough for
// its pairwise merging, many enough that the corners it picks from stand within
// a small fraction of the size from the exact hull.
constexpr size_t MostCandidates = 2048;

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

// The points farthest along about the given number of directions, spread
// evenly over the sphere in rings of latitude. The directions are even for
// the points scaled to a cube (each one divided by the sides of their box), so
// every part of the hull that stands out keeps a corner, however long or flat
// the box.
std::vector<uint32_t> SpreadExtremes(const std::vector<glm::vec3>& points, size_t directions)
{
    const PointTree tree(points);
    const glm::vec3 size = tree.Size(); // no side is 0: the points span a volume

    // Rings a step apart hold 2 pi sin(latitude) / step directions each; in
    // all about 4 pi / step^2, as many as asked for.
    const double pi = std::numbers::pi;
    const int rings = std::max(2, static_cast<int>(std::lround(std::sqrt(pi * static_cast<double>(directions) / 4.0))));
    const double step = pi / rings;
    std::vector<bool> taken(points.size(), false);
    std::vector<uint32_t> sources;
    for (int ring = 0; ring < rings; ++ring) {
        const double polar = step * (ring + 0.5);
        const int around = std::max(1, static_cast<int>(std::lround(2.0 * pi * std::sin(polar) / step)));
        for (int k = 0; k < around; ++k) {
            const double azimuth = 2.0 * pi * k / around;
            const glm::vec3 onSphere(static_cast<float>(std::sin(polar) * std::cos(azimuth)),
                                     static_cast<float>(std::cos(polar)),
                                     static_cast<float>(std::sin(polar) * std::sin(azimuth)));
            const uint32_t point = tree.Farthest(onSphere / size);
            if (!taken[point]) {
                taken[point] = true;
                sources.push_back(point);
            }
        }
    }
    return sources;
}

// The incremental hull over the chosen points: it starts from four far-apart
// corners and adds the point farthest outside while it has fewer than
// maxVertices, so the hull keeps what stands out most.
std::vector<glm::vec3> LimitedHull(const std::vector<glm::vec3>& points, std::vector<uint32_t> sources,
                                   uint32_t maxVertices)
{
    std::sort(sources.begin(), sources.end()); // the mesh's own order: ties go as they always went
    std::vector<btVector3> candidates;
    candidates.reserve(sources.size());
    for (uint32_t source : sources)
        candidates.push_back(ToBt(points[source]));

    HullDesc description(QF_TRIANGLES, static_cast<unsigned int>(candidates.size()), candidates.data(),
                         sizeof(btVector3));
    description.mMaxVertices = maxVertices;
    HullLibrary library;
    HullResult result;
    std::vector<glm::vec3> hull;
    if (library.CreateConvexHull(description, result) == QE_OK && result.mNumOutputVertices >= 4) {
        hull.reserve(result.mNumOutputVertices);
        for (unsigned int i = 0; i < result.mNumOutputVertices; ++i)
            hull.push_back(ToGlm(result.m_OutputVertices[i]));
    }
    library.ReleaseResult(result);
    return hull;
}

} // namespace

std::vector<glm::vec3> ReducedConvexHull(const std::vector<glm::vec3>& points, uint32_t maxVertices)
{
    if (points.size() < 4)
        return {};
    if (points.size() > MostCandidates)
        return LimitedHull(points, SpreadExtremes(points, MostCandidates), maxVertices);
    std::vector<uint32_t> all(points.size());
    std::iota(all.begin(), all.end(), 0u);
    return LimitedHull(points, std::move(all), maxVertices);
}

} // namespace Engine::Physics::Internal

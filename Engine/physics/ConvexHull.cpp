// Convex hulls of many points in three passes: the exact hull (divide and
// conquer, n log n), a few thousand of its corners that keep its shape, and the
// incremental hull with a vertex limit over those. The incremental hull alone
// compares every point with every other while it merges near duplicates, which
// froze the start for meshes of some ten thousand vertices and more.

#include "Engine/physics/ConvexHull.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <LinearMath/btConvexHull.h>
#include <LinearMath/btConvexHullComputer.h>

#include <glm/geometric.hpp>

#include "Engine/physics/PhysicsInternal.h"

namespace Engine::Physics::Internal {

namespace {

// The incremental hull gets about this many candidates at most: few enough for
// its pairwise merging, many enough that the corners it picks from stand within
// a small fraction of the size from the exact hull.
constexpr size_t MostCandidates = 2048;

// The exact hull's corners with the edges between them.
struct HullGraph {
    std::vector<uint32_t> Source; // each corner's index among the points
    // Corner c's neighbours are Neighbours[FirstNeighbour[c]] up to Neighbours[FirstNeighbour[c + 1]].
    std::vector<uint32_t> FirstNeighbour;
    std::vector<uint32_t> Neighbours;

    size_t CornerCount() const { return Source.size(); }
};

HullGraph ExactHull(const std::vector<glm::vec3>& points)
{
    btConvexHullComputer computer;
    computer.compute(reinterpret_cast<const float*>(points.data()), static_cast<int>(sizeof(glm::vec3)),
                     static_cast<int>(points.size()), 0.0f, 0.0f);

    HullGraph graph;
    const int corners = computer.vertices.size();
    graph.Source.resize(corners);
    for (int c = 0; c < corners; ++c)
        graph.Source[c] = static_cast<uint32_t>(computer.original_vertex_index[c]);

    // Every edge is there twice, once from each end: each corner lists each neighbour once.
    const int halfEdges = computer.edges.size();
    graph.FirstNeighbour.assign(corners + 1, 0);
    for (int e = 0; e < halfEdges; ++e)
        ++graph.FirstNeighbour[computer.edges[e].getSourceVertex() + 1];
    for (int c = 0; c < corners; ++c)
        graph.FirstNeighbour[c + 1] += graph.FirstNeighbour[c];
    graph.Neighbours.resize(halfEdges);
    std::vector<uint32_t> next(graph.FirstNeighbour.begin(), graph.FirstNeighbour.end() - 1);
    for (int e = 0; e < halfEdges; ++e) {
        const btConvexHullComputer::Edge& edge = computer.edges[e];
        graph.Neighbours[next[edge.getSourceVertex()]++] = static_cast<uint32_t>(edge.getTargetVertex());
    }
    return graph;
}

// The corner farthest along the direction, walking from the start to the best
// neighbour while one is farther: on a convex hull a corner that no neighbour
// beats is the farthest of all.
uint32_t FarthestCorner(const HullGraph& graph, const std::vector<glm::vec3>& points, const glm::vec3& direction,
                        uint32_t start)
{
    uint32_t corner = start;
    float farthest = glm::dot(points[graph.Source[corner]], direction);
    for (;;) {
        uint32_t best = corner;
        for (uint32_t i = graph.FirstNeighbour[corner]; i < graph.FirstNeighbour[corner + 1]; ++i) {
            const uint32_t neighbour = graph.Neighbours[i];
            const float along = glm::dot(points[graph.Source[neighbour]], direction);
            if (along > farthest) {
                farthest = along;
                best = neighbour;
            }
        }
        if (best == corner)
            return corner;
        corner = best;
    }
}

// The corners farthest along about the given number of directions, spread
// evenly over the sphere in rings of latitude and taken ring by ring, back and
// forth, so that each walk starts from the corner of a close direction and
// takes a few steps. The directions are even for the points scaled to a cube
// (each one divided by the sides of their box), so every part of the hull that
// stands out keeps a corner, however long or flat the box.
std::vector<uint32_t> SpreadCorners(const HullGraph& graph, const std::vector<glm::vec3>& points, size_t directions)
{
    glm::vec3 lo = points[graph.Source[0]], hi = lo;
    for (uint32_t source : graph.Source) {
        lo = glm::min(lo, points[source]);
        hi = glm::max(hi, points[source]);
    }
    const glm::vec3 extent = hi - lo; // no side is 0: the points span a volume

    // Rings a step apart hold 2 pi sin(latitude) / step directions each; in
    // all about 4 pi / step^2, as many as asked for.
    const double pi = std::numbers::pi;
    const int rings = std::max(2, static_cast<int>(std::lround(std::sqrt(pi * static_cast<double>(directions) / 4.0))));
    const double step = pi / rings;
    std::vector<bool> taken(graph.CornerCount(), false);
    std::vector<uint32_t> sources;
    uint32_t corner = 0;
    for (int ring = 0; ring < rings; ++ring) {
        const double polar = step * (ring + 0.5);
        const int around = std::max(1, static_cast<int>(std::lround(2.0 * pi * std::sin(polar) / step)));
        for (int k = 0; k < around; ++k) {
            const double azimuth = 2.0 * pi * (ring % 2 == 0 ? k : around - 1 - k) / around;
            const glm::vec3 onSphere(static_cast<float>(std::sin(polar) * std::cos(azimuth)),
                                     static_cast<float>(std::cos(polar)),
                                     static_cast<float>(std::sin(polar) * std::sin(azimuth)));
            corner = FarthestCorner(graph, points, onSphere / extent, corner);
            if (!taken[corner]) {
                taken[corner] = true;
                sources.push_back(graph.Source[corner]);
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
    const HullGraph graph = ExactHull(points);
    if (graph.CornerCount() < 4)
        return {};
    if (graph.CornerCount() <= MostCandidates)
        return LimitedHull(points, graph.Source, maxVertices);
    return LimitedHull(points, SpreadCorners(graph, points, MostCandidates), maxVertices);
}

} // namespace Engine::Physics::Internal

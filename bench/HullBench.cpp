// Cooking a convex mesh from 1,000 to 500,000 vertices spread evenly over a
// sphere (a Fibonacci spiral): the hardest input, every vertex a corner of the
// hull. It reports the time of one cooking and the hull's vertex count.
#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "Engine/physics/PhysicsAPI.h"
#include "Engine/physics/PsCookedMesh.h"
#include "Engine/physics/PsMesh.h"

namespace {

std::vector<glm::vec3> SpherePoints(int count)
{
    const double goldenAngle = std::numbers::pi * (3.0 - std::sqrt(5.0));
    std::vector<glm::vec3> points;
    points.reserve(count);
    for (int i = 0; i < count; ++i) {
        const double y = 1.0 - (2.0 * i + 1.0) / count;
        const double ring = std::sqrt(1.0 - y * y);
        points.emplace_back(static_cast<float>(ring * std::cos(goldenAngle * i)), static_cast<float>(y),
                            static_cast<float>(ring * std::sin(goldenAngle * i)));
    }
    return points;
}

void CookConvexMesh(benchmark::State& state)
{
    const Engine::Physics::PsMesh mesh(SpherePoints(static_cast<int>(state.range(0))), {});
    uint32_t hullVertices = 0;
    for (auto _ : state) {
        const auto hull = Engine::PhysicsAPI::CreateConvexMesh(mesh);
        hullVertices = hull ? hull->GetVertexCount() : 0;
        benchmark::DoNotOptimize(hull);
    }
    state.counters["hull_vertices"] = hullVertices;
    state.SetComplexityN(state.range(0));
}

} // namespace

BENCHMARK(CookConvexMesh)
    ->Arg(1000)
    ->Arg(5000)
    ->Arg(20000)
    ->Arg(50000)
    ->Arg(100000)
    ->Arg(200000)
    ->Arg(500000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oNLogN);

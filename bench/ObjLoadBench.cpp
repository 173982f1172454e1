// Reading a detailed OBJ file with the mesh asset's loader: a closed cylinder
// of 10,000 to 500,000 vertices with texture coordinates and normals (about
// two triangles per vertex), written once per size into a temporary file. It
// reports the time of one load (the GPU mesh needs a window and is left out:
// bench/startup_time.py times the whole start with such a mesh).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <string>
#include <vector>

#include "Engine/renderer/ObjectLoader.h"

namespace {

std::filesystem::path WriteCylinder(int vertices)
{
    const int segments = static_cast<int>(std::sqrt(2.0 * vertices));
    const int rings = vertices / segments;
    const auto path = std::filesystem::temp_directory_path() / ("ev_bench_" + std::to_string(vertices) + ".obj");
    std::ofstream out(path);
    char line[96];
    for (int r = 0; r < rings; ++r) {
        for (int s = 0; s < segments; ++s) {
            const double a = 2.0 * std::numbers::pi * s / segments;
            std::snprintf(line, sizeof line, "v %.6f %.6f %.6f\nvt %.6f %.6f\n", 0.35 * std::cos(a),
                          0.9 * r / (rings - 1) - 0.45, 0.35 * std::sin(a), double(s) / segments,
                          double(r) / (rings - 1));
            out << line;
        }
    }
    for (int s = 0; s < segments; ++s) {
        const double a = 2.0 * std::numbers::pi * s / segments;
        std::snprintf(line, sizeof line, "vn %.6f 0 %.6f\n", std::cos(a), std::sin(a));
        out << line;
    }
    const auto corner = [&](int r, int s) {
        const int i = r * segments + s % segments + 1;
        return std::to_string(i) + "/" + std::to_string(i) + "/" + std::to_string(s % segments + 1);
    };
    for (int r = 0; r + 1 < rings; ++r) {
        for (int s = 0; s < segments; ++s) {
            out << "f " << corner(r, s) << ' ' << corner(r + 1, s + 1) << ' ' << corner(r, s + 1) << '\n';
            out << "f " << corner(r, s) << ' ' << corner(r + 1, s) << ' ' << corner(r + 1, s + 1) << '\n';
        }
    }
    return path;
}

void LoadObj(benchmark::State& state)
{
    const std::filesystem::path path = WriteCylinder(static_cast<int>(state.range(0)));
    size_t faces = 0;
    for (auto _ : state) {
        std::vector<glm::vec3> positions, normals;
        std::vector<glm::vec2> texCoords;
        std::vector<Engine::MeshShape> shapes;
        Engine::ObjectLoader::Load(path.string(), positions, normals, texCoords, shapes);
        faces = shapes.empty() ? 0 : shapes[0].size();
        benchmark::DoNotOptimize(shapes);
    }
    state.counters["faces"] = static_cast<double>(faces);
    std::filesystem::remove(path);
}

} // namespace

BENCHMARK(LoadObj)->Arg(10000)->Arg(100000)->Arg(500000)->Unit(benchmark::kMillisecond);

// Reading OBJ files with the mesh asset's loader. LoadObj: a closed cylinder
// of 10,000 to 500,000 vertices with texture coordinates and normals (about
// two triangles per vertex), written once per size into a temporary file. It
// reports the time of one load (the GPU mesh needs a window and is left out:
// bench/startup_time.py times the whole start with such a mesh).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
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


// Faces of many corners against the same corners written as triangles: the
// same "v" lines, and each face either as one "f" line of k corners or as the
// k - 2 triangles of a fan over them (the fan is wrong for a concave face but
// reads just as fast). Each file holds 200,000 corners in all, so a row's time
// is the cost of its face size; what a face costs over its triangles is the
// ratio of a "faces" row to the "triangles" row of the same shape and size.
enum class FaceShape { Convex, Star, Comb, Spiral };

std::vector<std::array<double, 2>> ShapeCorners(FaceShape shape, int corners)
{
    std::vector<std::array<double, 2>> points;
    switch (shape) {
    case FaceShape::Convex:
    case FaceShape::Star:
        for (int i = 0; i < corners; ++i) {
            const double a = 2.0 * std::numbers::pi * i / corners;
            const double r = shape == FaceShape::Star && i % 2 == 1 ? 0.4 : 1.0;
            points.push_back({r * std::cos(a), r * std::sin(a)});
        }
        break;
    case FaceShape::Comb: {
        // Teeth of 1 x 2 on a base of 1, four corners a tooth.
        const int teeth = std::max(1, (corners - 2) / 4);
        points.push_back({0.0, 0.0});
        points.push_back({2.0 * teeth, 0.0});
        for (int t = teeth - 1; t >= 0; --t) {
            points.push_back({2.0 * t + 2.0, 3.0});
            points.push_back({2.0 * t + 1.0, 3.0});
            points.push_back({2.0 * t + 1.0, 1.0});
            points.push_back({2.0 * t, 1.0});
        }
        points.back() = {0.0, 3.0};
        break;
    }
    case FaceShape::Spiral: {
        // A band 0.15 wide along a spiral of four turns, out and back.
        std::vector<std::array<double, 2>> in;
        for (int i = 0; i < corners / 2; ++i) {
            const double a = 8.0 * std::numbers::pi * i / (corners / 2);
            const double r = 1.0 + 0.3 * a;
            points.push_back({r * std::cos(a), r * std::sin(a)});
            in.push_back({(r - 0.15) * std::cos(a), (r - 0.15) * std::sin(a)});
        }
        points.insert(points.end(), in.rbegin(), in.rend());
        break;
    }
    }
    return points;
}

std::filesystem::path WriteFaces(FaceShape shape, int corners, bool asTriangles)
{
    const std::vector<std::array<double, 2>> points = ShapeCorners(shape, corners);
    const int n = static_cast<int>(points.size());
    const int faces = std::max(1, 200000 / n);
    const auto path = std::filesystem::temp_directory_path() /
                      ("ev_bench_faces_" + std::to_string(static_cast<int>(shape)) + "_" + std::to_string(n) +
                       (asTriangles ? "_t" : "_f") + ".obj");
    std::ofstream out(path);
    char line[96];
    for (int f = 0; f < faces; ++f) {
        // Each face a little further along, off the origin.
        for (const auto& p : points) {
            std::snprintf(line, sizeof line, "v %.6f %.6f %.6f\n", p[0] + 3.0, p[1] - 2.0, 0.01 * f);
            out << line;
        }
        const int first = f * n + 1;
        if (asTriangles) {
            for (int i = 1; i + 1 < n; ++i)
                out << "f " << first << ' ' << first + i << ' ' << first + i + 1 << '\n';
        } else {
            out << 'f';
            for (int i = 0; i < n; ++i)
                out << ' ' << first + i;
            out << '\n';
        }
    }
    return path;
}

void LoadFaces(benchmark::State& state)
{
    const auto shape = static_cast<FaceShape>(state.range(0));
    const bool asTriangles = state.range(2) != 0;
    const std::filesystem::path path = WriteFaces(shape, static_cast<int>(state.range(1)), asTriangles);
    size_t triangles = 0;
    for (auto _ : state) {
        std::vector<glm::vec3> positions, normals;
        std::vector<glm::vec2> texCoords;
        std::vector<Engine::MeshShape> shapes;
        Engine::ObjectLoader::Load(path.string(), positions, normals, texCoords, shapes);
        triangles = shapes.empty() ? 0 : shapes[0].size();
        benchmark::DoNotOptimize(shapes);
    }
    static const char* const Names[] = {"convex", "star", "comb", "spiral"};
    state.SetLabel(std::string(Names[state.range(0)]) + (asTriangles ? " as triangles" : " as faces"));
    state.counters["triangles"] = static_cast<double>(triangles);
    std::filesystem::remove(path);
}

void FaceSizes(benchmark::internal::Benchmark* bench)
{
    for (int shape = 0; shape < 4; ++shape)
        for (int corners : {6, 102, 1002, 9998})
            for (int asTriangles : {1, 0})
                bench->Args({shape, corners, asTriangles});
}

} // namespace

BENCHMARK(LoadFaces)->Apply(FaceSizes)->Unit(benchmark::kMillisecond);
BENCHMARK(LoadObj)->Arg(10000)->Arg(100000)->Arg(500000)->Unit(benchmark::kMillisecond);

/*
 * Builds a sphere by starting from an icosahedron and replacing each triangle with four, level by
 * level, while pushing every new point out to radius 1. Points are only appended, so indices made
 * at earlier levels stay valid.
 */
#include "Icosphere.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

#include <glm/geometric.hpp>

Icosphere Icosphere::Make(int subdivisions)
{
    const float t = (1.0f + std::sqrt(5.0f)) / 2.0f;
    Icosphere sphere;
    sphere.Points = {
        {-1, t, 0}, {1, t, 0}, {-1, -t, 0}, {1, -t, 0}, {0, -1, t}, {0, 1, t},
        {0, -1, -t}, {0, 1, -t}, {t, 0, -1}, {t, 0, 1}, {-t, 0, -1}, {-t, 0, 1},
    };
    for (glm::vec3& p : sphere.Points)
        p = glm::normalize(p);
    sphere.Faces = {
        {0, 11, 5}, {0, 5, 1}, {0, 1, 7}, {0, 7, 10}, {0, 10, 11}, {1, 5, 9}, {5, 11, 4},
        {11, 10, 2}, {10, 7, 6}, {7, 1, 8}, {3, 9, 4}, {3, 4, 2}, {3, 2, 6}, {3, 6, 8},
        {3, 8, 9}, {4, 9, 5}, {2, 4, 11}, {6, 2, 10}, {8, 6, 7}, {9, 8, 1},
    };
    for (int level = 0; level < subdivisions; ++level) {
        // Each edge's middle point is made once and shared by both its triangles.
        std::map<std::pair<int, int>, int> middles;
        auto middle = [&](int a, int b) {
            // Neighbouring triangles walk their shared edge in opposite directions; sorting the
            // ends gives (0, 5) and (5, 0) one key, so no point is doubled.
            const std::pair<int, int> key(std::min(a, b), std::max(a, b));
            const auto found = middles.find(key);
            if (found != middles.end())
                return found->second;
            // The sum needs no halving, since normalising keeps only its direction.
            sphere.Points.push_back(glm::normalize(sphere.Points[a] + sphere.Points[b]));
            const int index = static_cast<int>(sphere.Points.size()) - 1;
            middles.emplace(key, index);
            return index;
        };
        std::vector<glm::ivec3> split;
        for (const glm::ivec3& f : sphere.Faces) {
            const int ab = middle(f.x, f.y), bc = middle(f.y, f.z), ca = middle(f.z, f.x);
            // Three corner triangles and the middle one, all wound like f, so their outer sides
            // stay outside.
            split.insert(split.end(), {{f.x, ab, ca}, {f.y, bc, ab}, {f.z, ca, bc}, {ab, bc, ca}});
        }
        sphere.Faces = std::move(split);
    }
    return sphere;
}

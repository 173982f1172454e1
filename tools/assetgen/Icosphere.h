#pragma once

#include <vector>

#include <glm/vec3.hpp>

// The points of a unit sphere made from an icosahedron whose triangles are
// split in four subdivisions times (0: 12 points, 1: 42, 2: 162, 3: 642), and
// its triangles as indices into them. Same output on every run.
struct Icosphere {
    std::vector<glm::vec3> Points;
    std::vector<glm::ivec3> Faces;

    static Icosphere Make(int subdivisions);
};

#pragma once

#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "Engine/renderer/MeshFace.h"

namespace Engine {

// Reads Wavefront OBJ files (and the MTL files they name, looked for beside
// the OBJ). Both entry points append to the caller's lists and never clear
// them; face indices refer to the caller's lists.
//
// Every face that reaches the caller is a triangle whose indices are valid:
// faces with an index out of range are dropped with a warning (the reader
// only warns about them), and shapes left without faces (a group of lines or
// points, say) are left out, so that shape i is always the i-th drawable
// shape and takes material i.
class ObjectLoader {
public:
    ObjectLoader() = delete;

    static void Load(const std::string& path, std::vector<glm::vec3>& positions,
                     std::vector<glm::vec3>& normals, std::vector<glm::vec2>& texCoords,
                     std::vector<MeshShape>& shapes);

    // Load, then one tangent and one bitangent per face vertex, componentwise
    // with respect to the vertex normal (not Gram-Schmidt).
    static void LoadWithTangents(const std::string& path, std::vector<glm::vec3>& positions,
                                 std::vector<glm::vec3>& normals, std::vector<glm::vec2>& texCoords,
                                 std::vector<glm::vec3>& tangents, std::vector<glm::vec3>& bitangents,
                                 std::vector<MeshShape>& shapes);

    // The tangent and bitangent of the triangle (p, uv) at a vertex of normal n.
    // A degenerate triangle gives zero vectors rather than NaN.
    struct TangentFrame {
        glm::vec3 Tangent;
        glm::vec3 Bitangent;
    };
    static TangentFrame ComputeTangents(const glm::vec3 p[3], const glm::vec2 uv[3], const glm::vec3& normal);
};

} // namespace Engine

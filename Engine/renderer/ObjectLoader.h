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
// Faces of more than three corners are cut into triangles that cover them
// once and keep their winding, concave ones too (FaceTriangles.h); a concave
// face too large or too tangled to cut in time is left out with a warning
// naming its line, and the file counts as read in part.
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
    // with respect to the vertex normal (not Gram-Schmidt). The tangent points
    // along increasing u; the bitangent along decreasing v (for a face whose
    // u runs along +x and v along +y: tangent (1, 0, 0), bitangent (0, -1, 0)).
    static void LoadWithTangents(const std::string& path, std::vector<glm::vec3>& positions,
                                 std::vector<glm::vec3>& normals, std::vector<glm::vec2>& texCoords,
                                 std::vector<glm::vec3>& tangents, std::vector<glm::vec3>& bitangents,
                                 std::vector<MeshShape>& shapes);
};

} // namespace Engine

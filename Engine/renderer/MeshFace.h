#pragma once

#include <cstdint>
#include <vector>

namespace Engine {

// One face of an OBJ shape as the loader hands it over: per face vertex an
// index into the file's positions, normals and texture coordinates (-1 where
// the vertex has none), and with tangent space an index into the tangents and
// bitangents.
struct MeshFace {
    uint16_t VertexCount = 0;
    std::vector<int32_t> PositionIndices;
    std::vector<int32_t> NormalIndices;
    std::vector<int32_t> TexCoordIndices;
    std::vector<int32_t> TangentIndices;
};

// The faces of one OBJ shape, in file order.
using MeshShape = std::vector<MeshFace>;

} // namespace Engine

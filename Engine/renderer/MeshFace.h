#pragma once

#include <algorithm>
#include <array>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <vector>

namespace Engine {

// The indices of one face into one list, one per face vertex. The loader
// triangulates, so a face has at most three vertices, and the indices are
// held in place: a detailed mesh has a million faces, and a small heap block
// for every list of every face made loading it several times slower.
class FaceIndices {
public:
    static constexpr size_t Capacity = 3;
    using value_type = int32_t;
    using iterator = int32_t*;
    using const_iterator = const int32_t*;

    FaceIndices() = default;
    FaceIndices(std::initializer_list<int32_t> indices)
    {
        for (const int32_t index : indices)
            push_back(index);
    }

    // A fourth index has no place and is left out.
    void push_back(int32_t index)
    {
        assert(m_Size < Capacity);
        if (m_Size < Capacity)
            m_Indices[m_Size++] = index;
    }
    void clear() { m_Size = 0; }

    size_t size() const { return m_Size; }
    bool empty() const { return m_Size == 0; }
    int32_t& operator[](size_t i) { return m_Indices[i]; }
    int32_t operator[](size_t i) const { return m_Indices[i]; }
    iterator begin() { return m_Indices.data(); }
    iterator end() { return m_Indices.data() + m_Size; }
    const_iterator begin() const { return m_Indices.data(); }
    const_iterator end() const { return m_Indices.data() + m_Size; }

    friend bool operator==(const FaceIndices& a, const FaceIndices& b)
    {
        return std::equal(a.begin(), a.end(), b.begin(), b.end());
    }

private:
    std::array<int32_t, Capacity> m_Indices{};
    uint8_t m_Size = 0;
};

// One face of an OBJ shape as the loader hands it over: per face vertex an
// index into the file's positions, normals and texture coordinates (-1 where
// the vertex has none), and with tangent space an index into the tangents and
// bitangents.
struct MeshFace {
    uint16_t VertexCount = 0;
    FaceIndices PositionIndices;
    FaceIndices NormalIndices;
    FaceIndices TexCoordIndices;
    FaceIndices TangentIndices;
};

// The faces of one OBJ shape, in file order.
using MeshShape = std::vector<MeshFace>;

} // namespace Engine

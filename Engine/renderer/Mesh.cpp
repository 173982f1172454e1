#include "Engine/renderer/Mesh.h"

#include <numeric>
#include <utility>

#include "Engine/physics/PsMesh.h"
#include "Engine/renderer/ObjectLoader.h"
#include "Engine/renderer/VertexLayout.h"
#include "Engine/renderer/opengl/GlMesh.h"

namespace Engine {

namespace {

// The element at index, or zeros where a face vertex has none.
template <typename Vector>
Vector At(const std::vector<Vector>& list, int32_t index)
{
    return index >= 0 && static_cast<size_t>(index) < list.size() ? list[index] : Vector(0.0f);
}

void Append(std::vector<float>& out, const glm::vec2& v)
{
    out.push_back(v.x);
    out.push_back(v.y);
}

void Append(std::vector<float>& out, const glm::vec3& v)
{
    out.push_back(v.x);
    out.push_back(v.y);
    out.push_back(v.z);
}

size_t FaceVertexCount(const std::vector<MeshShape>& shapes)
{
    size_t count = 0;
    for (const MeshShape& shape : shapes) {
        for (const MeshFace& face : shape)
            count += face.VertexCount;
    }
    return count;
}

VertexLayout LayoutFor(bool tangentSpace)
{
    if (tangentSpace)
        return {{ElementType::Float3, "a_Position"},
                {ElementType::Float2, "a_TexCoord"},
                {ElementType::Float3, "a_Normal"},
                {ElementType::Float3, "a_Tangent"},
                {ElementType::Float3, "a_Bitangent"}};
    return {{ElementType::Float3, "a_Position"}, {ElementType::Float2, "a_TexCoord"}, {ElementType::Float3, "a_Normals"}};
}

} // namespace

Mesh::Mesh(const std::string& name, const std::string& path, bool tangentSpace)
    : m_Name(name), m_Path(path), m_TangentSpace(tangentSpace)
{
    Load();
}

Mesh::~Mesh() = default;

void Mesh::Reload()
{
    m_Positions.clear();
    m_Normals.clear();
    m_TexCoords.clear();
    m_Tangents.clear();
    m_Bitangents.clear();
    m_Shapes.clear();
    Load();
}

void Mesh::Load()
{
    if (m_TangentSpace)
        ObjectLoader::LoadWithTangents(m_Path, m_Positions, m_Normals, m_TexCoords, m_Tangents, m_Bitangents, m_Shapes);
    else
        ObjectLoader::Load(m_Path, m_Positions, m_Normals, m_TexCoords, m_Shapes);
    m_GlMesh = CreateGlMesh();
    m_PsMesh = CreatePsMesh();
}

std::shared_ptr<OpenGL::GlMesh> Mesh::CreateGlMesh() const
{
    // Every face corner becomes a vertex of its own, so the indices of the
    // shapes simply count up, shape after shape, in file order. A detailed
    // mesh has millions of corners: its floats go to the vertex buffer a part
    // at a time, so that they are never held whole in a list of their own.
    constexpr size_t PartVertices = 16384;
    const VertexLayout layout = LayoutFor(m_TangentSpace);
    const size_t floatsPerVertex = layout.GetStride() / sizeof(float);
    auto glMesh = std::make_shared<OpenGL::GlMesh>(
        m_Name, static_cast<uint32_t>(FaceVertexCount(m_Shapes) * layout.GetStride()), layout);
    std::vector<float> part;
    part.reserve(PartVertices * floatsPerVertex);
    uint32_t uploadedBytes = 0;
    const auto upload = [&] {
        const auto bytes = static_cast<uint32_t>(part.size() * sizeof(float));
        glMesh->GetVertexBuffer()->SetData(part.data(), bytes, uploadedBytes);
        uploadedBytes += bytes;
        part.clear();
    };

    std::vector<std::pair<uint32_t, uint32_t>> shapeRanges; // first vertex, vertex count
    uint32_t next = 0;
    for (const MeshShape& shape : m_Shapes) {
        const uint32_t first = next;
        for (const MeshFace& face : shape) {
            for (size_t v = 0; v < face.VertexCount; ++v) {
                Append(part, At(m_Positions, face.PositionIndices[v]));
                Append(part, At(m_TexCoords, face.TexCoordIndices[v]));
                Append(part, At(m_Normals, face.NormalIndices[v]));
                if (m_TangentSpace) {
                    const int32_t t = v < face.TangentIndices.size() ? face.TangentIndices[v] : -1;
                    Append(part, At(m_Tangents, t));
                    Append(part, At(m_Bitangents, t));
                }
                ++next;
                if (part.size() >= PartVertices * floatsPerVertex)
                    upload();
            }
        }
        // A shape without faces would be an empty submesh that shifts every
        // later shape's material by one.
        if (next > first)
            shapeRanges.emplace_back(first, next - first);
    }
    if (!part.empty())
        upload();

    std::vector<uint32_t> indices;
    for (const auto& [first, count] : shapeRanges) {
        indices.resize(count);
        std::iota(indices.begin(), indices.end(), first);
        glMesh->AddSubmesh(indices);
    }
    return glMesh;
}

std::shared_ptr<Physics::PsMesh> Mesh::CreatePsMesh() const
{
    std::vector<uint32_t> indices;
    indices.reserve(FaceVertexCount(m_Shapes));
    for (const MeshShape& shape : m_Shapes) {
        for (const MeshFace& face : shape) {
            for (size_t v = 0; v < face.VertexCount; ++v)
                indices.push_back(static_cast<uint32_t>(face.PositionIndices[v]));
        }
    }
    return std::make_shared<Physics::PsMesh>(m_Positions, indices);
}

} // namespace Engine

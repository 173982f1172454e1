/*
 * Collects faces in memory and writes them as an OBJ file. Boxes, ramps and prisms are broken down
 * into quads and triangles, which all end in AddFace; it derives the normal and stores indices
 * into position, UV and normal lists shared by all shapes. BeginShape decides which shape the
 * faces that follow belong to.
 */
#include "MeshBuilder.h"

#include <cmath>

#include <glm/geometric.hpp>

#include "ObjWriter.h"

void MeshBuilder::BeginShape(const std::string& name)
{
    m_Shapes.push_back({name, {}});
}

int MeshBuilder::AddPosition(const glm::vec3& p)
{
    // Shared positions make a connected collision mesh.
    for (size_t i = 0; i < m_Positions.size(); ++i) {
        // The first point within the tolerance is reused, whichever shape it came from; a lone
        // box's 24 corners thus become 8 positions. Indices are one-based, as OBJ counts from 1.
        // The search is linear, so big meshes get slow.
        if (glm::length(m_Positions[i] - p) < 1e-5f)
            return static_cast<int>(i) + 1;
    }
    m_Positions.push_back(p);
    return static_cast<int>(m_Positions.size());
}

int MeshBuilder::AddUv(const glm::vec2& uv)
{
    m_Uvs.push_back(uv);
    return static_cast<int>(m_Uvs.size());
}

int MeshBuilder::AddNormal(const glm::vec3& n)
{
    m_Normals.push_back(n);
    return static_cast<int>(m_Normals.size());
}

void MeshBuilder::AddFace(const glm::vec3* corners, const glm::vec2* uvs, int count)
{
    // Faces added before any BeginShape go into a default shape, as back() below needs one to
    // exist.
    if (m_Shapes.empty())
        BeginShape("Mesh");
    // The corner order sets the direction: counter-clockwise seen from outside points the normal
    // outwards. The first three corners must not lie on one line, or there is no normal to scale.
    // All corners share it, which gives flat shading.
    const glm::vec3 normal = glm::normalize(glm::cross(corners[1] - corners[0], corners[2] - corners[0]));
    const int n = AddNormal(normal);
    std::vector<Corner> face;
    for (int i = 0; i < count; ++i)
        face.push_back({AddPosition(corners[i]), AddUv(uvs[i]), n});
    m_Shapes.back().Faces.push_back(face);
}

void MeshBuilder::AddTriangle(const glm::vec3 corners[3], const glm::vec2 uvs[3])
{
    AddFace(corners, uvs, 3);
}

void MeshBuilder::AddQuad(const glm::vec3 corners[4], const glm::vec2 uvs[4])
{
    AddFace(corners, uvs, 4);
}

void MeshBuilder::AddBox(const glm::vec3& a, const glm::vec3& b, float s)
{
    // Six faces, each listed counter-clockwise seen from outside.
    const glm::vec3 top[4] = {{a.x, b.y, b.z}, {b.x, b.y, b.z}, {b.x, b.y, a.z}, {a.x, b.y, a.z}};
    const glm::vec3 bottom[4] = {{a.x, a.y, a.z}, {b.x, a.y, a.z}, {b.x, a.y, b.z}, {a.x, a.y, b.z}};
    const glm::vec3 front[4] = {{a.x, a.y, b.z}, {b.x, a.y, b.z}, {b.x, b.y, b.z}, {a.x, b.y, b.z}};
    const glm::vec3 back[4] = {{b.x, a.y, a.z}, {a.x, a.y, a.z}, {a.x, b.y, a.z}, {b.x, b.y, a.z}};
    const glm::vec3 right[4] = {{b.x, a.y, b.z}, {b.x, a.y, a.z}, {b.x, b.y, a.z}, {b.x, b.y, b.z}};
    const glm::vec3 left[4] = {{a.x, a.y, a.z}, {a.x, a.y, b.z}, {a.x, b.y, b.z}, {a.x, b.y, a.z}};

    // Coordinates come from the position, not from the box's own corner, so the pattern runs on
    // across boxes that touch in the same plane.
    auto uvXZ = [s](const glm::vec3& p) { return glm::vec2(p.x / s, -p.z / s); };
    auto uvXY = [s](const glm::vec3& p) { return glm::vec2(p.x / s, p.y / s); };
    auto uvZY = [s](const glm::vec3& p) { return glm::vec2(p.z / s, p.y / s); };
    auto quad = [this](const glm::vec3 (&c)[4], auto uv) {
        const glm::vec2 uvs[4] = {uv(c[0]), uv(c[1]), uv(c[2]), uv(c[3])};
        AddQuad(c, uvs);
    };
    quad(top, uvXZ);
    quad(bottom, uvXZ);
    quad(front, uvXY);
    quad(back, uvXY);
    quad(right, uvZY);
    quad(left, uvZY);
}

// Rises from b.z towards a.z, with a again the lowest corner and b the highest. There is no front
// face, because the slope meets the bottom at z = b.z.
void MeshBuilder::AddRamp(const glm::vec3& a, const glm::vec3& b, float s)
{
    // Bottom-front edge at (y = a.y, z = b.z), top-back edge at (y = b.y, z = a.z).
    const glm::vec3 slope[4] = {{a.x, a.y, b.z}, {b.x, a.y, b.z}, {b.x, b.y, a.z}, {a.x, b.y, a.z}};
    const glm::vec3 bottom[4] = {{a.x, a.y, a.z}, {b.x, a.y, a.z}, {b.x, a.y, b.z}, {a.x, a.y, b.z}};
    const glm::vec3 back[4] = {{b.x, a.y, a.z}, {a.x, a.y, a.z}, {a.x, b.y, a.z}, {b.x, b.y, a.z}};
    const glm::vec3 right[3] = {{b.x, a.y, b.z}, {b.x, a.y, a.z}, {b.x, b.y, a.z}};
    const glm::vec3 left[3] = {{a.x, a.y, a.z}, {a.x, a.y, b.z}, {a.x, b.y, a.z}};

    // The texture follows the slope's own length so that it isn't stretched: a ramp 5 long and 1.2
    // high gives about 5.14.
    const float length = std::sqrt((b.z - a.z) * (b.z - a.z) + (b.y - a.y) * (b.y - a.y));
    const glm::vec2 slopeUv[4] = {{a.x / s, 0.0f}, {b.x / s, 0.0f}, {b.x / s, length / s}, {a.x / s, length / s}};
    auto uvXZ = [s](const glm::vec3& p) { return glm::vec2(p.x / s, -p.z / s); };
    auto uvXY = [s](const glm::vec3& p) { return glm::vec2(p.x / s, p.y / s); };
    auto uvZY = [s](const glm::vec3& p) { return glm::vec2(p.z / s, p.y / s); };

    AddQuad(slope, slopeUv);
    const glm::vec2 bottomUv[4] = {uvXZ(bottom[0]), uvXZ(bottom[1]), uvXZ(bottom[2]), uvXZ(bottom[3])};
    AddQuad(bottom, bottomUv);
    const glm::vec2 backUv[4] = {uvXY(back[0]), uvXY(back[1]), uvXY(back[2]), uvXY(back[3])};
    AddQuad(back, backUv);
    const glm::vec2 rightUv[3] = {uvZY(right[0]), uvZY(right[1]), uvZY(right[2])};
    AddTriangle(right, rightUv);
    const glm::vec2 leftUv[3] = {uvZY(left[0]), uvZY(left[1]), uvZY(left[2])};
    AddTriangle(left, leftUv);
}

// c is the centre of the bottom cap, not of the body: a prism 0.9 high must start at y = -0.45 to
// be centred on its origin.
void MeshBuilder::AddPrism(const glm::vec3& c, float radius, float height, int sides)
{
    const float pi = 3.14159265f;
    auto rim = [&](int i, float y) {
        // The modulo brings the last side back to angle 0, so it ends exactly on the first corner.
        const float angle = 2.0f * pi * static_cast<float>(i % sides) / static_cast<float>(sides);
        return glm::vec3(c.x + radius * std::cos(angle), y, c.z - radius * std::sin(angle));
    };
    for (int i = 0; i < sides; ++i) {
        const float u0 = static_cast<float>(i) / static_cast<float>(sides);
        const float u1 = static_cast<float>(i + 1) / static_cast<float>(sides);
        const glm::vec3 side[4] = {rim(i, c.y), rim(i + 1, c.y), rim(i + 1, c.y + height), rim(i, c.y + height)};
        const glm::vec2 sideUv[4] = {{u0, 0.0f}, {u1, 0.0f}, {u1, 1.0f}, {u0, 1.0f}};
        AddQuad(side, sideUv);

        const glm::vec3 centreTop(c.x, c.y + height, c.z);
        const glm::vec3 top[3] = {centreTop, rim(i, c.y + height), rim(i + 1, c.y + height)};
        const glm::vec3 centreBottom(c.x, c.y, c.z);
        // The rim runs the other way round than in the top cap, so that this normal points down.
        const glm::vec3 bottom[3] = {centreBottom, rim(i + 1, c.y), rim(i, c.y)};
        const glm::vec2 capUv[3] = {{0.5f, 0.5f}, {0.5f, 1.0f}, {1.0f, 0.5f}};
        AddTriangle(top, capUv);
        AddTriangle(bottom, capUv);
    }
}

void MeshBuilder::Write(const std::filesystem::path& path) const
{
    ObjWriter obj;
    obj.Comment("made by ev_assetgen");
    // Each list is written in the order it was filled, since the faces refer to entries by their
    // place in it.
    for (const glm::vec3& p : m_Positions)
        obj.Position(p);
    for (const glm::vec2& t : m_Uvs)
        obj.TexCoord(t);
    for (const glm::vec3& n : m_Normals)
        obj.Normal(n);
    for (const Shape& shape : m_Shapes) {
        obj.Object(shape.Name);
        for (const auto& face : shape.Faces) {
            std::vector<ObjWriter::Corner> corners;
            for (const Corner& c : face)
                corners.push_back({c.Position, c.Uv, c.Normal});
            obj.Face(corners);
        }
    }
    obj.Save(path);
}

#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

// Builds an OBJ file out of named shapes made of flat-shaded quads and
// triangles. Every face is wound counter-clockwise seen from outside, with its
// face normal; texture coordinates are given per corner.
class MeshBuilder {
public:
    // Starts a new shape ("o" group); faces go into the current one.
    void BeginShape(const std::string& name);

    void AddTriangle(const glm::vec3 corners[3], const glm::vec2 uvs[3]);
    // Corners counter-clockwise seen from outside.
    void AddQuad(const glm::vec3 corners[4], const glm::vec2 uvs[4]);

    // An axis-aligned box; texture coordinates are the world coordinates of
    // each face divided by uvScale, so that textures tile at a fixed size.
    void AddBox(const glm::vec3& min, const glm::vec3& max, float uvScale);
    // A wedge over [min, max] whose top rises from height min.y at z = max.z to
    // max.y at z = min.z (a ramp climbing towards -Z).
    void AddRamp(const glm::vec3& min, const glm::vec3& max, float uvScale);
    // An upright prism of n sides around the Y axis (a barrel or a pole).
    void AddPrism(const glm::vec3& baseCentre, float radius, float height, int sides);

    void Write(const std::filesystem::path& path) const;

private:
    struct Corner {
        int Position;
        int Uv;
        int Normal;
    };
    struct Shape {
        std::string Name;
        std::vector<std::vector<Corner>> Faces;
    };

    int AddPosition(const glm::vec3& p);
    int AddUv(const glm::vec2& uv);
    int AddNormal(const glm::vec3& n);
    void AddFace(const glm::vec3* corners, const glm::vec2* uvs, int count);

    std::vector<glm::vec3> m_Positions;
    std::vector<glm::vec2> m_Uvs;
    std::vector<glm::vec3> m_Normals;
    std::vector<Shape> m_Shapes;
};

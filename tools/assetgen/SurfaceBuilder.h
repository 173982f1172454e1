#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

// Builds an OBJ file out of smooth, rounded parts (spheres, ellipsoids, tapered
// limbs). Every vertex has its own position, texture coordinate and normal, so
// shading is smooth across each part; the parts may overlap. Triangles are
// turned to face away from the middle of the part they belong to, so the
// callers need not mind the winding.
//
// A part's texture coordinates fill a rectangle of the texture, given as
// (u, v, width, height): several parts of one mesh can share one texture
// (an atlas) and so one material.
class SurfaceBuilder {
public:
    using UvRect = glm::vec4;

    // Starts a new shape ("o" group); parts go into the current one.
    void BeginShape(const std::string& name);

    // A latitude/longitude ellipsoid: rings bands from pole to pole, segments
    // around the Y axis.
    void AddEllipsoid(const glm::vec3& centre, const glm::vec3& radii, int segments, int rings, const UvRect& uv);
    // A sphere from an icosahedron whose faces are split subdivisions times.
    void AddIcosphere(const glm::vec3& centre, float radius, int subdivisions, const UvRect& uv);
    // A tube from one point to another whose radius goes from radiusFrom to
    // radiusTo (0 makes a cone), closed at both ends.
    void AddLimb(const glm::vec3& from, const glm::vec3& to, float radiusFrom, float radiusTo, int sides,
                 const UvRect& uv);

    int TriangleCount() const;

    void Write(const std::filesystem::path& path, const std::string& comment) const;

private:
    struct Vertex {
        glm::vec3 Position;
        glm::vec2 Uv;
        glm::vec3 Normal;
    };
    struct Shape {
        std::string Name;
        std::vector<int> Indices;
    };

    int AddVertex(const glm::vec3& position, const glm::vec2& uv, const glm::vec3& normal);
    // Skips a triangle without area (at a pole or a cone's tip).
    void AddTriangle(int a, int b, int c, const glm::vec3& inside);

    std::vector<Vertex> m_Vertices;
    std::vector<Shape> m_Shapes;
};

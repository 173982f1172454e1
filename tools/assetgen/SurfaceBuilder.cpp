/*
 * Collects vertices and triangles for rounded parts and writes them out as one OBJ file. The Add
 * methods for whole parts compute positions, texture coordinates and normals, store them through
 * AddVertex and join the returned indices through AddTriangle, which drops triangles without area
 * and fixes the winding. Vertices sit in one list shared by all shapes, while a shape holds just a
 * name and indices into that list. Triangles go to the shape begun last, so BeginShape has to come
 * before the parts meant for it.
 */
#include "SurfaceBuilder.h"

#include <cmath>
#include <numbers>
#include <utility>

#include <glm/geometric.hpp>

#include "Icosphere.h"
#include "ObjWriter.h"

namespace {

constexpr float Pi = std::numbers::pi_v<float>;

// Maps part coordinates in 0..1 into the rectangle, whose z and w are width and height, not the
// far corner: in (0.5, 0, 0.5, 1), u = 0.5 gives 0.75.
glm::vec2 InRect(const glm::vec4& rect, float u, float v)
{
    return {rect.x + u * rect.z, rect.y + v * rect.w};
}

} // namespace

void SurfaceBuilder::BeginShape(const std::string& name)
{
    m_Shapes.push_back({name, {}});
}

// Returns the zero-based index that AddTriangle expects. The normal may have any length except
// zero, as it is normalised here.
int SurfaceBuilder::AddVertex(const glm::vec3& position, const glm::vec2& uv, const glm::vec3& normal)
{
    m_Vertices.push_back({position, uv, glm::normalize(normal)});
    return static_cast<int>(m_Vertices.size()) - 1;
}

void SurfaceBuilder::AddTriangle(int a, int b, int c, const glm::vec3& inside)
{
    // A part added before the first BeginShape still needs a shape to hold its indices.
    if (m_Shapes.empty())
        BeginShape("Mesh");
    const glm::vec3& pa = m_Vertices[a].Position;
    const glm::vec3& pb = m_Vertices[b].Position;
    const glm::vec3& pc = m_Vertices[c].Position;
    const glm::vec3 normal = glm::cross(pb - pa, pc - pa);
    // The cross product's length is twice the area. This test comes before the winding test, since
    // a triangle without area has no direction to compare.
    if (glm::length(normal) < 1e-9f)
        return;
    const glm::vec3 centroid = (pa + pb + pc) / 3.0f;
    // A negative dot product means the face looks towards the inside point, so two corners trade
    // places. The stored vertex normals stay as they are.
    if (glm::dot(normal, centroid - inside) < 0.0f)
        std::swap(b, c);
    m_Shapes.back().Indices.insert(m_Shapes.back().Indices.end(), {a, b, c});
}

void SurfaceBuilder::AddEllipsoid(const glm::vec3& centre, const glm::vec3& radii, int segments, int rings,
                                  const UvRect& uv)
{
    // One extra column closes the texture seam; the poles repeat per column.
    const int first = static_cast<int>(m_Vertices.size());
    for (int ring = 0; ring <= rings; ++ring) {
        const float theta = Pi * static_cast<float>(ring) / static_cast<float>(rings);
        for (int segment = 0; segment <= segments; ++segment) {
            // The modulo gives the extra column exactly the angle of column 0, so both have
            // identical positions, while its u, taken from the unwrapped segment, reaches 1
            // instead of 0.
            const float phi = 2.0f * Pi * static_cast<float>(segment % segments) / static_cast<float>(segments);
            // Exactly on the axis at the poles, so their triangles without area are left out.
            const float across = ring == 0 || ring == rings ? 0.0f : std::sin(theta);
            const float height = ring == 0 ? 1.0f : ring == rings ? -1.0f : std::cos(theta);
            const glm::vec3 unit(across * std::cos(phi), height, -across * std::sin(phi));
            const glm::vec2 texCoord = InRect(uv, static_cast<float>(segment) / static_cast<float>(segments),
                                              1.0f - static_cast<float>(ring) / static_cast<float>(rings));
            // The normal of an ellipsoid is the gradient of its equation.
            AddVertex(centre + unit * radii, texCoord, unit / radii);
        }
    }
    // Each ring holds segments + 1 vertices, so b lies straight below a. With 32 segments and 16
    // rings there are 17 * 33 = 561 vertices, and 1024 triangles less 32 at each pole leave 960.
    const int columns = segments + 1;
    for (int ring = 0; ring < rings; ++ring) {
        for (int segment = 0; segment < segments; ++segment) {
            const int a = first + ring * columns + segment;
            const int b = a + columns;
            AddTriangle(a, b, b + 1, centre);
            AddTriangle(a, b + 1, a + 1, centre);
        }
    }
}

void SurfaceBuilder::AddIcosphere(const glm::vec3& centre, float radius, int subdivisions, const UvRect& uv)
{
    const Icosphere sphere = Icosphere::Make(subdivisions);
    // The sphere's faces count their points from 0, so they are shifted past the vertices already
    // stored.
    const int first = static_cast<int>(m_Vertices.size());
    for (const glm::vec3& p : sphere.Points) {
        // A plain spherical mapping; the balls are untextured, so the seam does not show.
        const float u = 0.5f + std::atan2(-p.z, p.x) / (2.0f * Pi);
        // Rounding can push p.y slightly beyond 1, where asin would return NaN; hence the clamp.
        const float v = 0.5f + std::asin(std::fmax(-1.0f, std::fmin(1.0f, p.y))) / Pi;
        AddVertex(centre + p * radius, InRect(uv, u, v), p);
    }
    for (const glm::ivec3& f : sphere.Faces)
        AddTriangle(first + f.x, first + f.y, first + f.z, centre);
}

void SurfaceBuilder::AddLimb(const glm::vec3& from, const glm::vec3& to, float radiusFrom, float radiusTo, int sides,
                             const UvRect& uv)
{
    const glm::vec3 axis = to - from;
    const float length = glm::length(axis);
    // The two ends must differ, or this divides by zero.
    const glm::vec3 along = axis / length;
    // The helper must not be nearly parallel to the axis, or the cross product shrinks towards
    // zero. An upright limb therefore uses X instead of Y.
    const glm::vec3 helper = std::fabs(along.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
    const glm::vec3 side = glm::normalize(glm::cross(along, helper));
    const glm::vec3 up = glm::cross(side, along);
    // Tilts the side normals towards the thinner end: radii 2 and 1 over a length of 2 give 0.5,
    // and r + 0.5 * along is at right angles to the sloping side.
    const float slope = (radiusFrom - radiusTo) / length;

    auto radial = [&](int i) {
        const float angle = 2.0f * Pi * static_cast<float>(i % sides) / static_cast<float>(sides);
        return side * std::cos(angle) + up * std::sin(angle);
    };
    const int first = static_cast<int>(m_Vertices.size());
    for (int end = 0; end < 2; ++end) {
        const glm::vec3 base = end == 0 ? from : to;
        const float radius = end == 0 ? radiusFrom : radiusTo;
        for (int i = 0; i <= sides; ++i) {
            const glm::vec3 r = radial(i);
            // The side takes v from 0 to 0.8 of the rectangle; the caps use 0.9 and 1.0.
            AddVertex(base + r * radius, InRect(uv, static_cast<float>(i) / static_cast<float>(sides), 0.8f * end),
                      r + along * slope);
        }
    }
    const int columns = sides + 1;
    for (int i = 0; i < sides; ++i) {
        const int a = first + i, b = first + i + 1, c = first + columns + i + 1, d = first + columns + i;
        // The point of the axis level with the triangle: on a steep cone the
        // limb's middle could lie beside a triangle rather than behind it.
        auto onAxis = [&](int p, int q, int r) {
            const glm::vec3 centroid = (m_Vertices[p].Position + m_Vertices[q].Position + m_Vertices[r].Position) / 3.0f;
            return from + along * glm::dot(centroid - from, along);
        };
        // On a cone with radiusTo 0, c and d coincide, so the second triangle is dropped and the
        // first closes the side.
        AddTriangle(a, b, c, onAxis(a, b, c));
        AddTriangle(a, c, d, onAxis(a, c, d));
    }

    // Flat caps, each a fan around its centre.
    const glm::vec3 middle = from + axis * 0.5f;
    for (int end = 0; end < 2; ++end) {
        const float radius = end == 0 ? radiusFrom : radiusTo;
        if (radius <= 0.0f)
            continue;
        const glm::vec3 base = end == 0 ? from : to;
        const glm::vec3 normal = end == 0 ? -along : along;
        // The caps get vertices of their own, because sharing the side's would bring in its
        // sloping normals and round off the edge.
        const int centre = AddVertex(base, InRect(uv, 0.5f, 0.9f), normal);
        const int ring = static_cast<int>(m_Vertices.size());
        for (int i = 0; i < sides; ++i)
            AddVertex(base + radial(i) * radius, InRect(uv, 0.5f, 1.0f), normal);
        for (int i = 0; i < sides; ++i)
            AddTriangle(centre, ring + i, ring + (i + 1) % sides, middle);
    }
}

int SurfaceBuilder::TriangleCount() const
{
    size_t indices = 0;
    for (const Shape& shape : m_Shapes)
        indices += shape.Indices.size();
    return static_cast<int>(indices / 3);
}

void SurfaceBuilder::Write(const std::filesystem::path& path, const std::string& comment) const
{
    ObjWriter obj;
    obj.Comment(comment);
    for (const Vertex& v : m_Vertices) {
        obj.Position(v.Position);
        obj.TexCoord(v.Uv);
        obj.Normal(v.Normal);
    }
    for (const Shape& shape : m_Shapes) {
        obj.Object(shape.Name);
        for (size_t i = 0; i + 2 < shape.Indices.size(); i += 3) {
            std::vector<ObjWriter::Corner> corners;
            for (size_t k = 0; k < 3; ++k) {
                // OBJ counts from 1 across the whole file. Each vertex wrote one position, one
                // texture coordinate and one normal, so a single number serves for all three.
                const int index = shape.Indices[i + k] + 1;
                corners.push_back({index, index, index});
            }
            obj.Face(corners);
        }
    }
    obj.Save(path);
}

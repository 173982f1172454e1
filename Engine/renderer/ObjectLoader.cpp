#include "Engine/renderer/ObjectLoader.h"

#include <algorithm>
#include <cmath>
#include <istream>
#include <map>
#include <optional>
#include <streambuf>
#include <string_view>

#include <tiny_obj_loader.h>

#include "Engine/core/FiniteValues.h"
#include "Engine/core/Log.h"
#include "Engine/core/RegularFile.h"
#include "Engine/core/StartupReport.h"
#include "Engine/renderer/FaceTriangles.h"

namespace Engine {

namespace {

bool IsValidIndex(int index, size_t count, bool optional)
{
    if (index == -1)
        return optional;
    return index >= 0 && static_cast<size_t>(index) < count;
}

glm::vec3 NormalizeOrZero(const glm::vec3& v)
{
    const float length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    if (!(length > 0.0f) || !std::isfinite(length))
        return glm::vec3(0.0f);
    return v / length;
}

// The reader ends its error and warning texts with a line feed each.
std::string WithoutTrailingLineEnd(std::string text)
{
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.pop_back();
    return text;
}

// "shape \"Barrel\"", or "shape 2 (it has no name)" for a shape the file
// does not name (faces before any "o" or "g" line).
std::string ShapeInWords(const std::string& name, size_t number)
{
    if (name.empty())
        return "shape " + std::to_string(number) + " (it has no name)";
    return "shape \"" + name + "\"";
}

// Offsets a reader index into the caller's list, keeping -1 for "none".
int32_t Rebase(int index, size_t base)
{
    return index < 0 ? -1 : static_cast<int32_t>(index + base);
}

// Room for `more` elements at the end of a list the caller may fill file by
// file: grown the way push_back grows it, but once.
template <typename T>
void ReserveMore(std::vector<T>& list, size_t more)
{
    if (list.capacity() - list.size() < more)
        list.reserve(std::max(list.size() + more, 2 * list.capacity()));
}

struct TangentFrame {
    glm::vec3 Tangent;
    glm::vec3 Bitangent;
};

// The tangent and bitangent of the triangle (p, uv), before they are fitted
// to the normal of each corner (AtCorner).
TangentFrame FaceTangents(const glm::vec3 p[3], const glm::vec2 uv[3])
{
    const glm::vec3 e1 = p[1] - p[0];
    const glm::vec3 e2 = p[2] - p[0];
    float dS1 = uv[1].x - uv[0].x;
    float dT1 = uv[1].y - uv[0].y;
    float dS2 = uv[2].x - uv[0].x;
    float dT2 = uv[2].y - uv[0].y;

    // Only the sign of the determinant is used: both vectors are normalised.
    const float k = (dS2 * dT1 - dT2 * dS1) < 0.0f ? -1.0f : 1.0f;
    if (dT2 * dS1 == dS2 * dT1) {
        // The texture coordinates span no basis: take the triangle's edges.
        dS1 = 0.0f;
        dT1 = 1.0f;
        dS2 = 1.0f;
        dT2 = 0.0f;
    }

    return {k * (e2 * dT1 - e1 * dT2), k * (e2 * dS1 - e1 * dS2)};
}

// The face's tangent and bitangent at a corner of the given normal:
// componentwise, each axis scaled by one minus the square of the normal's
// component on that axis. A degenerate triangle gives zero vectors rather
// than NaN.
TangentFrame AtCorner(const TangentFrame& face, const glm::vec3& normal)
{
    const glm::vec3& t = face.Tangent;
    const glm::vec3& b = face.Bitangent;
    return {NormalizeOrZero(t - normal * t * normal), NormalizeOrZero(b - normal * b * normal)};
}

// Far more than the largest meshes a scene holds (a floor of three million
// triangles is some 150 MB of text), read whole before it is parsed.
constexpr FileLimit MeshFiles{Megabytes(512), "a mesh file"};
// A material file holds a few lines per material.
constexpr FileLimit MtlFiles{Megabytes(16), "a material file"};

// The text after a UTF-8 byte-order mark, which some editors write at the
// start of a file: the reader would take it for part of the first line's
// keyword ("\xEF\xBB\xBFv") and skip that line without a word, so that every
// index of the file pointed one vertex on.
std::string_view WithoutByteOrderMark(std::string_view text)
{
    constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";
    if (text.substr(0, ByteOrderMark.size()) == ByteOrderMark)
        text.remove_prefix(ByteOrderMark.size());
    return text;
}

// An input stream over text held elsewhere, without a copy of it. The stream
// only reads, so the text is never written through the buffer's pointers.
struct TextStream {
    struct Buffer : std::streambuf {
        explicit Buffer(std::string_view text)
        {
            char* begin = const_cast<char*>(text.data());
            setg(begin, begin, begin + text.size());
        }
    };
    explicit TextStream(std::string_view text) : Text(text), Stream(&Text) {}
    Buffer Text;
    std::istream Stream;
};

// Reads the MTL files an OBJ names, looked for beside it, only when they are
// regular files of a sensible size. One that is missing is only warned about
// (the engine takes its materials from the material library); one that is
// there but refused is named and listed as not read.
class MtlFileReader : public tinyobj::MaterialReader {
public:
    explicit MtlFileReader(const std::string& objPath) : m_ObjPath(objPath)
    {
        const size_t slash = objPath.find_last_of('/');
        if (slash != std::string::npos)
            m_Folder = objPath.substr(0, slash + 1);
    }

    bool operator()(const std::string& name, std::vector<tinyobj::material_t>* materials,
                    std::map<std::string, int>* materialIds, std::string* warning, std::string* error) override
    {
        const std::string path = m_Folder + name;
        RegularFile file(path, MtlFiles);
        std::optional<std::string> text = file.ReadText();
        if (!text) {
            if (file.GetProblem() == RegularFile::Problem::Missing) {
                *warning += "material file '" + path + "' not found\n";
            } else {
                ENGINE_WARN("ObjectLoader: {}: material file '{}' is not read: {}", m_ObjPath, path, file.Reason());
                StartupReport::NotRead(path);
            }
            return false;
        }
        TextStream stream(WithoutByteOrderMark(*text));
        tinyobj::LoadMtl(materialIds, materials, &stream.Stream, warning, error);
        return true;
    }

private:
    std::string m_ObjPath;
    std::string m_Folder;
};

} // namespace

void ObjectLoader::Load(const std::string& path, std::vector<glm::vec3>& positions,
                        std::vector<glm::vec3>& normals, std::vector<glm::vec2>& texCoords,
                        std::vector<MeshShape>& shapes)
{
    std::string reason;
    std::optional<std::string> text = RegularFile::ReadText(path, MeshFiles, reason);
    if (!text) {
        ENGINE_ERROR("TinyObjReader: could not read '{}': {}", path, reason);
        StartupReport::NotRead(path);
        return;
    }

    // Faces of more than three corners are cut here, not by the reader (see
    // FaceTriangles.h for why).
    std::optional<FaceTriangles> cut(std::in_place, WithoutByteOrderMark(*text));
    for (const FaceTriangles::Face& face : cut->Refused()) {
        if (face.TooLarge)
            ENGINE_WARN("ObjectLoader: {}: the face on line {} is concave and has {} corners, more than the {} a "
                        "concave face is cut into triangles with; it is left out",
                        path, face.Line, face.Corners, FaceTriangles::MaxConcaveCorners);
        else
            ENGINE_WARN("ObjectLoader: {}: the face on line {} ({} corners) is too tangled to cut into triangles "
                        "in the time a face may take; it is left out",
                        path, face.Line, face.Corners);
    }
    if (!cut->Refused().empty())
        StartupReport::ReadInPart(path);

    // The reader's own file form opens the OBJ and its MTL files with plain
    // streams, which wait for ever on a named pipe and read /dev/zero until
    // memory runs out; it is handed the text and an MTL reader of ours.
    TextStream obj(cut->Changed() ? cut->Text() : WithoutByteOrderMark(*text));
    MtlFileReader mtlReader(path);
    tinyobj::attrib_t attrib;
    std::vector<tinyobj::shape_t> objShapes;
    std::vector<tinyobj::material_t> materials;
    std::string warning, error;
    const bool parsed = tinyobj::LoadObj(&attrib, &objShapes, &materials, &warning, &error, &obj.Stream, &mtlReader,
                                         /*triangulate=*/true, /*default_vcols_fallback=*/true);
    // The lists below may be large too.
    text.reset();
    const std::string errorText = cut->WithOriginalLines(WithoutTrailingLineEnd(error));
    const std::string warningText = cut->WithOriginalLines(WithoutTrailingLineEnd(warning));
    cut.reset();
    if (!parsed && !errorText.empty())
        ENGINE_ERROR("TinyObjReader: could not read '{}': {}", path, errorText);
    if (!warningText.empty())
        ENGINE_WARN("ObjectLoader: {}: {}", path, warningText);
    // A parse that stops part way keeps the shapes it had finished but none
    // of the attributes their faces index: take nothing from it.
    if (!parsed) {
        StartupReport::NotRead(path);
        return;
    }
    const size_t positionCount = attrib.vertices.size() / 3;
    const size_t normalCount = attrib.normals.size() / 3;
    const size_t texCoordCount = attrib.texcoords.size() / 2;

    const size_t positionBase = positions.size();
    const size_t normalBase = normals.size();
    const size_t texCoordBase = texCoords.size();

    ReserveMore(positions, positionCount);
    ReserveMore(texCoords, texCoordCount);
    ReserveMore(normals, normalCount);
    for (size_t i = 0; i < positionCount; ++i)
        positions.emplace_back(attrib.vertices[3 * i], attrib.vertices[3 * i + 1], attrib.vertices[3 * i + 2]);
    for (size_t i = 0; i < texCoordCount; ++i)
        texCoords.emplace_back(attrib.texcoords[2 * i], attrib.texcoords[2 * i + 1]);
    for (size_t i = 0; i < normalCount; ++i)
        normals.emplace_back(attrib.normals[3 * i], attrib.normals[3 * i + 1], attrib.normals[3 * i + 2]);

    size_t drawableShapes = 0;
    size_t shapeNumber = 0;
    for (const tinyobj::shape_t& shape : objShapes) {
        ++shapeNumber;
        MeshShape faces;
        faces.reserve(shape.mesh.num_face_vertices.size());
        size_t dropped = 0;
        size_t offset = 0;
        for (const unsigned char vertexCount : shape.mesh.num_face_vertices) {
            bool valid = vertexCount == 3 && offset + vertexCount <= shape.mesh.indices.size();
            for (size_t v = 0; valid && v < vertexCount; ++v) {
                const tinyobj::index_t& index = shape.mesh.indices[offset + v];
                valid = IsValidIndex(index.vertex_index, positionCount, false) &&
                        IsValidIndex(index.normal_index, normalCount, true) &&
                        IsValidIndex(index.texcoord_index, texCoordCount, true);
            }
            if (!valid) {
                ++dropped;
                offset += vertexCount;
                continue;
            }

            MeshFace& face = faces.emplace_back();
            face.VertexCount = vertexCount;
            for (size_t v = 0; v < vertexCount; ++v) {
                const tinyobj::index_t& index = shape.mesh.indices[offset + v];
                face.PositionIndices.push_back(Rebase(index.vertex_index, positionBase));
                face.NormalIndices.push_back(Rebase(index.normal_index, normalBase));
                face.TexCoordIndices.push_back(Rebase(index.texcoord_index, texCoordBase));
            }
            offset += vertexCount;
        }

        if (dropped > 0) {
            ENGINE_WARN("ObjectLoader: {}: dropped {} face(s) of {} with an index out of range", path, dropped,
                        ShapeInWords(shape.name, shapeNumber));
            StartupReport::ReadInPart(path);
        }
        // A shape without faces would become an empty submesh and shift every
        // later shape's material by one.
        if (!faces.empty()) {
            shapes.push_back(std::move(faces));
            ++drawableShapes;
        }
    }

    // The reader skips every line it does not know, so a file of anything
    // else (random bytes, a picture, a text) "parses" into nothing at all.
    if (drawableShapes == 0) {
        ENGINE_WARN("ObjectLoader: {}: the file holds no face to draw (is it an OBJ file?)", path);
        StartupReport::NotRead(path);
    }
    // A number such as 0e999 reads as NaN and 1e999 as infinity; the faces
    // that use them draw nothing and their collision shape is undefined.
    const size_t notFinite = static_cast<size_t>(std::count_if(
        positions.begin() + static_cast<std::ptrdiff_t>(positionBase), positions.end(),
        [](const glm::vec3& position) { return !Math::IsFinite(position); }));
    if (notFinite > 0) {
        ENGINE_WARN("ObjectLoader: {}: {} of its {} vertex positions are not finite numbers (NaN or infinity)", path,
                    notFinite, positionCount);
        StartupReport::NotRead(path);
    }
}

void ObjectLoader::LoadWithTangents(const std::string& path, std::vector<glm::vec3>& positions,
                                    std::vector<glm::vec3>& normals, std::vector<glm::vec2>& texCoords,
                                    std::vector<glm::vec3>& tangents, std::vector<glm::vec3>& bitangents,
                                    std::vector<MeshShape>& shapes)
{
    const size_t firstNewShape = shapes.size();
    Load(path, positions, normals, texCoords, shapes);

    size_t faceVertices = 0;
    for (size_t s = firstNewShape; s < shapes.size(); ++s)
        faceVertices += 3 * shapes[s].size();
    ReserveMore(tangents, faceVertices);
    ReserveMore(bitangents, faceVertices);

    for (size_t s = firstNewShape; s < shapes.size(); ++s) {
        for (MeshFace& face : shapes[s]) {
            glm::vec3 p[3];
            glm::vec2 uv[3];
            for (int v = 0; v < 3; ++v) {
                p[v] = positions[face.PositionIndices[v]];
                // A vertex without a texture coordinate counts as (0, 0).
                const int32_t t = face.TexCoordIndices[v];
                uv[v] = t >= 0 ? texCoords[t] : glm::vec2(0.0f);
            }
            const TangentFrame faceFrame = FaceTangents(p, uv);
            for (int v = 0; v < 3; ++v) {
                const int32_t n = face.NormalIndices[v];
                const glm::vec3 normal = n >= 0 ? normals[n] : glm::vec3(0.0f);
                const TangentFrame frame = AtCorner(faceFrame, normal);
                face.TangentIndices.push_back(static_cast<int32_t>(tangents.size()));
                tangents.push_back(frame.Tangent);
                bitangents.push_back(frame.Bitangent);
            }
        }
    }
}

} // namespace Engine

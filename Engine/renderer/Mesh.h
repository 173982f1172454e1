#pragma once

#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "Engine/renderer/MeshFace.h"

namespace Engine {

namespace OpenGL {
class GlMesh;
}
namespace Physics {
class PsMesh;
}

// A mesh asset: one OBJ file, kept as the loader's lists, as a GPU mesh with
// one submesh per shape (every face corner its own vertex), and as collision
// data over the file's shared positions. All three always come from the same
// load of the file.
class Mesh {
public:
    Mesh(const std::string& name, const std::string& path, bool tangentSpace);
    ~Mesh();

    Mesh(const Mesh&) = delete;
    Mesh& operator=(const Mesh&) = delete;

    // Loads the file again from the current path with the current flag and
    // replaces the lists, the GPU mesh and the collision mesh. Holders of the
    // old GPU or collision mesh keep it.
    void Reload();

    // By reference: the library renames through GetName; the editor sets the
    // path or the flag and then calls Reload.
    std::string& GetName() { return m_Name; }
    std::string& GetPath() { return m_Path; }
    bool& GetTangentSpace() { return m_TangentSpace; }
    const std::string& GetName() const { return m_Name; }
    const std::string& GetPath() const { return m_Path; }
    bool GetTangentSpace() const { return m_TangentSpace; }

    const std::vector<glm::vec3>& GetPositions() const { return m_Positions; }
    const std::vector<glm::vec3>& GetNormals() const { return m_Normals; }
    const std::vector<glm::vec2>& GetTexCoords() const { return m_TexCoords; }
    const std::vector<glm::vec3>& GetTangents() const { return m_Tangents; }
    const std::vector<glm::vec3>& GetBitangents() const { return m_Bitangents; }
    const std::vector<MeshShape>& GetShapes() const { return m_Shapes; }

    const std::shared_ptr<OpenGL::GlMesh>& GetGlMesh() const { return m_GlMesh; }
    const std::shared_ptr<Physics::PsMesh>& GetPsMesh() const { return m_PsMesh; }

    // Builds the two derived forms from the current lists.
    std::shared_ptr<OpenGL::GlMesh> CreateGlMesh() const;
    std::shared_ptr<Physics::PsMesh> CreatePsMesh() const;

private:
    void Load();

    std::string m_Name;
    std::string m_Path;
    bool m_TangentSpace = false;
    std::vector<glm::vec3> m_Positions;
    std::vector<glm::vec3> m_Normals;
    std::vector<glm::vec2> m_TexCoords;
    std::vector<glm::vec3> m_Tangents;
    std::vector<glm::vec3> m_Bitangents;
    std::vector<MeshShape> m_Shapes;
    std::shared_ptr<OpenGL::GlMesh> m_GlMesh;
    std::shared_ptr<Physics::PsMesh> m_PsMesh;
};

} // namespace Engine

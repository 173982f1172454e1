#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Engine/editor/LibraryPanel.h"
#include "Engine/renderer/Mesh.h"

// The windows "Mesh Library" and "Mesh": the mesh library's entries, and the
// name, OBJ file and tangent space of the selected mesh, with its vertex and
// submesh counts. A new file or a toggled tangent space reloads the mesh at
// once; whatever draws or collides with it by name uses the new data.
class MeshLibraryPanel : public LibraryPanel<Engine::Mesh> {
public:
    static constexpr const char* LibraryPath = "assets/MeshLibrary.yaml";

    MeshLibraryPanel();

    void DrawMesh(std::shared_ptr<Engine::Mesh> mesh);

private:
    std::vector<std::shared_ptr<Engine::Mesh>> GetEntries() const override;
    const std::string& GetName(const Engine::Mesh& mesh) const override;
    bool Save(const std::string& path, std::string& reason) override;
    std::shared_ptr<Engine::Mesh> AddEntry() override;
    void DrawEditor(std::shared_ptr<Engine::Mesh> mesh) override { DrawMesh(std::move(mesh)); }
};

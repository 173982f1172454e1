/*
 * Connects the mesh library to the shared list-and-editor base: the overrides supply its entries,
 * names, saving and adding, while DrawMesh edits one mesh in place. A changed path or tangent
 * space flag takes effect through Reload.
 */
#include "Engine/editor/MeshLibraryPanel.h"

#include "Engine/library/MeshLibrary.h"
#include "Engine/renderer/opengl/GlMesh.h"

using Engine::Mesh;

namespace {
// A description and its pattern, each ended by a null; the literal's own terminator adds the
// second null that closes the list. Copied as a plain C string, it would stop after the
// description.
constexpr char ObjFilter[] = "Object File (*.obj)\0*.obj\0";
} // namespace

MeshLibraryPanel::MeshLibraryPanel()
    : LibraryPanel({"Mesh Library", "Mesh Library", "Mesh", "", "Add Mesh", EditorLayout::MeshLibrary,
                    EditorLayout::Mesh},
                   LibraryPath)
{
}

std::vector<std::shared_ptr<Mesh>> MeshLibraryPanel::GetEntries() const
{
    return ValuesOf(MeshLibrary::s_Meshes);
}

const std::string& MeshLibraryPanel::GetName(const Mesh& mesh) const
{
    return mesh.GetName();
}

bool MeshLibraryPanel::Save(const std::string& path, std::string& reason)
{
    return MeshLibrary::Save(path, &reason);
}

std::shared_ptr<Mesh> MeshLibraryPanel::AddEntry()
{
    return MeshLibrary::Load("New Mesh", "assets/objects/cube.obj");
}

void MeshLibraryPanel::DrawMesh(std::shared_ptr<Mesh> mesh)
{
    DrawNameRow(mesh->GetName(), [](const std::string& from, const std::string& to) { MeshLibrary::Rename(from, to); });

    // Only "..." applies the path; after a cancelled dialog it reloads the
    // mesh from its file as it is now.
    std::string path = mesh->GetPath();
    if (EditorUI::PathInputRow("Path", &path, ObjFilter)) {
        mesh->GetPath() = path;
        mesh->Reload();
    }
    if (EditorUI::CheckboxRow("Tangent space", &mesh->GetTangentSpace()))
        mesh->Reload();
    ImGui::Separator();

    // A mesh without a GL mesh shows 0 submeshes instead of dereferencing null.
    const size_t submeshes = mesh->GetGlMesh() ? mesh->GetGlMesh()->GetSubmeshes().size() : 0;
    EditorUI::TextRow("Vertices", std::to_string(mesh->GetPositions().size()));
    EditorUI::TextRow("Submeshes", std::to_string(submeshes));
    ImGui::Separator();

    if (EditorUI::StyledButton("Remove Mesh", ImVec2(-1.0f, 0.0f), EditorUI::ButtonStyle::Red)) {
        // The by-value shared_ptr keeps the mesh alive while the library drops its entry.
        MeshLibrary::Remove(mesh->GetName());
        ClearSelection();
    }
}

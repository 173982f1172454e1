// The scene reader's check of the mesh and material names a file gives: a
// name the library does not hold is drawn as the library's default, which
// says nothing each frame, so the reader says it once per name.
#include <string>

#include <yaml-cpp/yaml.h>

#include "Engine/core/Log.h"
#include "Engine/library/HeldName.h"
#include "Engine/library/MaterialLibrary.h"
#include "Engine/library/MeshLibrary.h"
#include "Engine/renderer/Material.h"
#include "Engine/renderer/Mesh.h"
#include "Engine/scene/Components.h"
#include "Engine/core/FirstMet.h"
#include "Engine/scene/SceneReadContext.h"
#include "Engine/scene/SceneSerializer.h"

namespace Engine {

using Component::Core::TagComponent;
using Component::Renderer::MaterialComponent;
using Component::Renderer::MeshComponent;

namespace {

// A name not held, where it first stands, and how many entities give it.
struct MissingAsset {
    std::string Name;
    int Line = 0;
    std::uint32_t Entity = 0;
    std::string Tag;
    std::size_t Entities = 0;
};

using MissingAssets = FirstMet<std::string, MissingAsset>;

void Note(MissingAssets& missing, const std::string& name, const YAML::Node& block, std::uint32_t id,
          const Entity& entity)
{
    MissingAsset& asset = missing.For(name, [&] {
        return MissingAsset{name, SceneSerializer::ReadContext::Line(block.Mark()), id,
                            entity.GetComponent<TagComponent>().Tag, 0};
    });
    ++asset.Entities;
}

void Report(const MissingAssets& missing, const std::string& path, const char* block, const char* kind,
            const char* library, const char* fallback)
{
    for (const MissingAsset& m : missing.Items) {
        const std::string others = m.Entities > 2   ? " (and " + std::to_string(m.Entities - 1) + " more entities)"
                                   : m.Entities > 1 ? std::string(" (and 1 more entity)")
                                                    : std::string();
        ENGINE_WARN("Scene file {0}: line {1}: entity {2} (\"{3}\"){4}: {5} names the {6} \"{7}\", which the {8} "
                    "does not hold; {9} is drawn in its place",
                    path, m.Line, m.Entity, m.Tag, others, block, kind, m.Name, library, fallback);
    }
}

} // namespace

// A library that holds nothing is not compared with: either it was not read
// (a scene read on its own) or its reader has said already that its file held
// nothing, and a line for every name would only bury that line.
void SceneSerializer::ReportAssetsNotHeld(const ReadOrder& entities, const ReadContext& context)
{
    using AssetTable::HoldsOrNamesDefault;
    // A mesh component as added, before a mesh is chosen, names the default.
    const std::string newMesh = MeshComponent().Mesh;
    MissingAssets meshes, materials;
    for (const auto& [id, entity, node] : entities) {
        const auto* mesh = entity.TryGetComponent<MeshComponent>();
        if (mesh && !MeshLibrary::s_Meshes.empty() &&
            !HoldsOrNamesDefault(MeshLibrary::s_Meshes, MeshLibrary::s_DefaultMesh, mesh->Mesh, {newMesh}))
            Note(meshes, mesh->Mesh, node["MeshComponent"], id, entity);
        const auto* material = entity.TryGetComponent<MaterialComponent>();
        if (!material || MaterialLibrary::s_Materials.empty())
            continue;
        for (const std::string& name : material->Materials)
            if (!HoldsOrNamesDefault(MaterialLibrary::s_Materials, MaterialLibrary::s_DefaultMaterial, name,
                                     {AssetTable::NewMaterialSlot}))
                Note(materials, name, node["MaterialComponent"], id, entity);
    }
    Report(meshes, context.Path, "MeshComponent", "mesh", "mesh library", "the default mesh");
    Report(materials, context.Path, "MaterialComponent", "material", "material library", "the default material");
}

} // namespace Engine

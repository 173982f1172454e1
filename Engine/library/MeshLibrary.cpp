/*
 * Keeps meshes in a table by name and fills it from a YAML list or from single OBJ files. Each
 * list entry passes through DeserializeMesh, which builds the mesh, and then Add, which files it
 * under the mesh's own name; Load takes the same last step. Serialize writes the table back with
 * the three keys that reading requires. The fallback mesh lives beside the table and is neither
 * listed nor saved.
 */
#include "Engine/library/MeshLibrary.h"

#include "Engine/core/Log.h"
#include "Engine/core/StartupReport.h"
#include "Engine/core/UnknownKeys.h"
#include "Engine/library/AssetTable.h"
#include "Engine/library/LibraryEntry.h"
#include "Engine/library/LibraryFile.h"

using Engine::Mesh;

std::map<std::string, std::shared_ptr<Mesh>> MeshLibrary::s_Meshes;
std::shared_ptr<Mesh> MeshLibrary::s_DefaultMesh;

void MeshLibrary::Init()
{
    // Made first, without tangent space, so lookups have a fallback whatever the list holds.
    s_DefaultMesh = std::make_shared<Mesh>("DefaultCube", "assets/objects/cube.obj", false);
    Deserialize("assets/MeshLibrary.yaml");
}

void MeshLibrary::Deserialize(const std::string& path)
{
    Engine::LibraryFile::Read("MeshLibrary", path, "Meshes", "Mesh",
                              [](const YAML::Node& entry, Engine::LibraryFile::IgnoredKeys& ignored) {
                                  ignored.Note(Engine::UnknownKeys(entry, {"Mesh", "Path", "TangentSpace"}));
                                  // If building the mesh throws, Add is not reached and an earlier
                                  // mesh of that name stays.
                                  Add(DeserializeMesh(entry));
                              });
}

std::shared_ptr<Mesh> MeshLibrary::DeserializeMesh(const YAML::Node& entry)
{
    Engine::LibraryEntry::Require(entry, {"Mesh", "Path", "TangentSpace"});
    const auto name = Engine::LibraryEntry::Get<std::string>(entry, "Mesh");
    const auto path = Engine::LibraryEntry::Get<std::string>(entry, "Path");
    // Has to stay in scope until the Mesh below is constructed, so that the path and the entry's
    // name are set while the file is loaded.
    const Engine::StartupReport::EntryFile file(path, "the mesh \"" + name + "\"");
    // "TangentSpace" is converted before the constructor runs, so a wrong value there fails
    // without loading the OBJ file.
    return std::make_shared<Mesh>(name, path, Engine::LibraryEntry::Get<bool>(entry, "TangentSpace"));
}

std::shared_ptr<Mesh> MeshLibrary::Get(const std::string& name)
{
    return Engine::AssetTable::Get(s_Meshes, name, s_DefaultMesh);
}

std::vector<std::string> MeshLibrary::GetNames()
{
    return Engine::AssetTable::GetNames(s_Meshes);
}

void MeshLibrary::Add(const std::shared_ptr<Mesh>& mesh)
{
    // A null mesh has no name to be stored under, so it is ignored.
    if (mesh)
        Engine::AssetTable::Put(s_Meshes, mesh->GetName(), mesh);
}

std::shared_ptr<Mesh> MeshLibrary::Load(const std::string& name, const std::string& path)
{
    auto mesh = std::make_shared<Mesh>(name, path, false);
    Add(mesh);
    return mesh;
}

void MeshLibrary::Remove(const std::string& name)
{
    Engine::AssetTable::Remove(s_Meshes, name);
}

void MeshLibrary::Rename(std::string oldName, std::string newName)
{
    // GetName returns a reference, so the assignment changes the mesh's own name. SerializeMesh
    // writes that name and would otherwise save the old one.
    Engine::AssetTable::Rename(s_Meshes, oldName, newName,
                               [](Mesh& mesh, const std::string& name) { mesh.GetName() = name; });
}

bool MeshLibrary::Save(const std::string& path, std::string* reason)
{
    return Serialize(path, reason);
}

bool MeshLibrary::Serialize(const std::string& path, std::string* reason)
{
    return Engine::LibraryFile::WriteTable("MeshLibrary", path, "Meshes", s_Meshes, &SerializeMesh, reason);
}

void MeshLibrary::SerializeMesh(YAML::Emitter& out, std::shared_ptr<Mesh> mesh)
{
    // "TangentSpace" is written even when false, because reading rejects an entry without it.
    out << YAML::BeginMap;
    out << YAML::Key << "Mesh" << YAML::Value << mesh->GetName();
    out << YAML::Key << "Path" << YAML::Value << mesh->GetPath();
    out << YAML::Key << "TangentSpace" << YAML::Value << mesh->GetTangentSpace();
    out << YAML::EndMap;
}

void MeshLibrary::Clear()
{
    Engine::AssetTable::Clear(s_Meshes, s_DefaultMesh);
}

/*
 * Keeps the materials of the program in one table keyed by name and moves them between that table
 * and a YAML file. Reading runs from Deserialize through DeserializeMaterial, which checks and
 * converts one entry, to Add, which stores it; writing goes back through Serialize and
 * SerializeMaterial. Materials hold shaders and textures by name only, so a wrong name does no
 * harm until ReportNamesNotHeld looks it up in the other two libraries. A second table remembers
 * the source file of each entry read, and Remove and Clear must keep it in step.
 */
#include "Engine/library/MaterialLibrary.h"

#include <cstdint>
#include <span>
#include <string_view>

#include "Engine/core/Log.h"
#include "Engine/core/UnknownKeys.h"
#include "Engine/library/AssetTable.h"
#include "Engine/library/HeldName.h"
#include "Engine/library/LibraryEntry.h"
#include "Engine/library/LibraryFile.h"
#include "Engine/library/ShaderLibrary.h"
#include "Engine/library/Texture2DLibrary.h"
#include "Engine/library/YamlFloat.h"
#include "Engine/library/YamlVectors.h"
#include "Engine/renderer/opengl/GlShader.h"
#include "Engine/renderer/opengl/GlTexture2D.h"

using Engine::Material;
using Engine::MaterialProperties;

// The key of an entry equals the Name inside its material; saving writes that Name and not the
// key.
std::map<std::string, std::shared_ptr<Material>> MaterialLibrary::s_Materials;
// Kept outside the table, so GetNames does not list it and Serialize does not write it.
std::shared_ptr<Material> MaterialLibrary::s_DefaultMaterial;

// Shared by Init and Create, so a new material starts with the same values as the fallback.
MaterialProperties MaterialLibrary::DefaultProperties(const std::string& name)
{
    return MaterialProperties(name, glm::vec3(1.0f), glm::vec3(0.8f), glm::vec3(0.5f), 1.0f, "DefaultShader");
}

void MaterialLibrary::Init()
{
    // The default is made before the file is read, and reading does not touch it; it is there even
    // if no entry can be used.
    s_DefaultMaterial = std::make_shared<Material>(DefaultProperties("DefaultMaterial"));
    Deserialize("assets/MaterialLibrary.yaml");
}

namespace {

// The file each material entry was last read from, for ReportNamesNotHeld.
std::map<std::string, std::string> s_ReadFrom;

// The keys of a material entry, as DeserializeMaterial reads them: all but the
// last are required.
constexpr const char* MaterialKeys[] = {"Material", "Shader", "Ambient", "Diffuse", "Specular", "Shininess",
                                        "Textures"};
// Takes indexes 0 to 5, "Material" to "Shininess", and leaves "Textures" at index 6 out. A new
// required key must go before "Textures" and raise the count to 7.
constexpr std::span<const char* const> RequiredMaterialKeys = std::span(MaterialKeys).first(6);

} // namespace

void MaterialLibrary::Deserialize(const std::string& path)
{
    Engine::LibraryFile::Read("MaterialLibrary", path, "Materials", "Material",
                              [&](const YAML::Node& entry, Engine::LibraryFile::IgnoredKeys& ignored) {
                                  // Unknown keys are only noted here; they do not stop the entry
                                  // from being read.
                                  ignored.Note(Engine::UnknownKeys(entry, [](std::string_view key) {
                                      return Engine::LibraryEntry::Among(MaterialKeys, key);
                                  }));
                                  // A slot given twice keeps its later texture: the earlier one is lost.
                                  if (const YAML::Node textures = entry["Textures"]; textures.IsDefined())
                                      ignored.Note(Engine::RepeatedKeys(textures), "\"Textures\"",
                                                   Engine::LibraryFile::IgnoredKeys::LastRead);
                                  // Throws on a bad entry before the two tables below are touched,
                                  // so a skipped entry leaves no trace in either.
                                  const auto properties = DeserializeMaterial(entry);
                                  Add(*properties);
                                  // When a name is read twice the later path overwrites the
                                  // earlier one, matching the material that Add kept.
                                  s_ReadFrom[properties->Name] = path;
                              });
}

void MaterialLibrary::ReportNamesNotHeld()
{
    using Engine::AssetTable::HoldsOrNamesDefault;
    for (const auto& [name, material] : s_Materials) {
        const auto file = s_ReadFrom.find(name);
        if (file == s_ReadFrom.end())
            continue; // made in the editor, not read
        // Searches the tables directly, because Get would answer with the default and hide the
        // miss. The default is passed separately since it is not an entry of the table.
        if (!HoldsOrNamesDefault(ShaderLibrary::s_Shaders, ShaderLibrary::s_DefaultShader, material->ShaderName))
            ENGINE_WARN("MaterialLibrary: {}: material \"{}\" names the shader \"{}\", which the shader library does "
                        "not hold; it is drawn with the default shader",
                        file->second, name, material->ShaderName);
        // Each slot is checked by itself: a material with unknown textures in slots 0 and 3 gives
        // two warnings.
        for (const auto& [slot, texture] : material->Textures) {
            if (!HoldsOrNamesDefault(Texture2DLibrary::s_Textures, Texture2DLibrary::s_DefaultTexture, texture))
                ENGINE_WARN("MaterialLibrary: {}: material \"{}\" names the texture \"{}\" in slot {}, which the "
                            "texture library does not hold; the default texture (white) is bound there",
                            file->second, name, texture, slot);
        }
    }
}

std::shared_ptr<MaterialProperties> MaterialLibrary::DeserializeMaterial(const YAML::Node& entry)
{
    // Comes first so that a missing key is reported as missing, before any value is converted.
    Engine::LibraryEntry::Require(entry, RequiredMaterialKeys);
    using Engine::LibraryEntry::Get;
    const auto name = Get<std::string>(entry, "Material");
    const auto shader = Get<std::string>(entry, "Shader");
    const auto ambient = Get<glm::vec3>(entry, "Ambient");
    const auto diffuse = Get<glm::vec3>(entry, "Diffuse");
    const auto specular = Get<glm::vec3>(entry, "Specular");
    const auto shininess = Get<float>(entry, "Shininess");
    auto properties = std::make_shared<MaterialProperties>(name, ambient, diffuse, specular, shininess, shader);

    const YAML::Node textures = entry["Textures"];
    // A "Textures" key with nothing after it is null and means no slots, the same as leaving the
    // key out.
    if (textures.IsDefined() && !textures.IsNull()) {
        // An empty sequence is as good as no slots; any other non-map is an error.
        if (!textures.IsMap() && !(textures.IsSequence() && textures.size() == 0))
            throw YAML::Exception(textures.Mark(), "\"Textures\" is not a map of texture slots to texture names");
        using Engine::LibraryEntry::As;
        for (const auto& slot : textures) {
            // The label goes into the error text of both conversions below, so a bad value under
            // key 3 is reported with slot 3.
            const std::string named = "\"Textures\" slot " + slot.first.Scalar();
            // Slots are 16 bits wide, so a key such as 70000 or a word does not convert and the
            // entry is given up.
            const auto number = As<std::uint16_t>(slot.first, named);
            properties->Textures[number] = As<std::string>(slot.second, "the texture of " + named);
        }
    }
    return properties;
}

// Once Init has run, a miss is not visible to the caller, who gets the default material instead of
// null.
std::shared_ptr<Material> MaterialLibrary::Get(const std::string& name)
{
    return Engine::AssetTable::Get(s_Materials, name, s_DefaultMaterial);
}

std::vector<std::string> MaterialLibrary::GetNames()
{
    return Engine::AssetTable::GetNames(s_Materials);
}

std::shared_ptr<Material> MaterialLibrary::Add(const MaterialProperties& properties)
{
    auto material = std::make_shared<Material>(properties);
    // The key is taken from the finished material, which keeps key and Name equal.
    Engine::AssetTable::Put(s_Materials, material->Name, material);
    return material;
}

// A name already in use loses its old material to the new one, as with Add.
std::shared_ptr<Material> MaterialLibrary::Create(const std::string& name)
{
    return Add(DefaultProperties(name));
}

void MaterialLibrary::Remove(const std::string& name)
{
    Engine::AssetTable::Remove(s_Materials, name);
    // Without this, a material later made in the editor under the same name would be reported as
    // read from the old file.
    s_ReadFrom.erase(name);
}

void MaterialLibrary::Rename(std::string oldName, std::string newName)
{
    // The callback changes the Name inside the material along with the key; otherwise the next
    // save would write the old name.
    Engine::AssetTable::Rename(s_Materials, oldName, newName,
                               [](Material& material, const std::string& name) { material.Name = name; });
}

bool MaterialLibrary::Save(const std::string& path, std::string* reason)
{
    return Serialize(path, reason);
}

bool MaterialLibrary::Serialize(const std::string& path, std::string* reason)
{
    return Engine::LibraryFile::WriteTable("MaterialLibrary", path, "Materials", s_Materials, &SerializeMaterial,
                                           reason);
}

// Writes the keys that DeserializeMaterial requires, under the same spelling; a key changed on one
// side only makes saved entries unreadable.
void MaterialLibrary::SerializeMaterial(YAML::Emitter& out, std::shared_ptr<Material> material)
{
    out << YAML::BeginMap;
    out << YAML::Key << "Material" << YAML::Value << material->Name;
    out << YAML::Key << "Shader" << YAML::Value << material->ShaderName;
    out << YAML::Key << "Ambient" << YAML::Value << material->GetAmbient();
    out << YAML::Key << "Diffuse" << YAML::Value << material->GetDiffuse();
    out << YAML::Key << "Specular" << YAML::Value << material->GetSpecular();
    out << YAML::Key << "Shininess" << YAML::Value << Engine::Yaml::Shortest(material->GetShininess());
    // Left out when there are no slots, which reads back as the same empty set.
    if (!material->Textures.empty()) {
        out << YAML::Key << "Textures" << YAML::Value << YAML::BeginMap;
        for (const auto& [slot, texture] : material->Textures)
            out << YAML::Key << slot << YAML::Value << texture;
        out << YAML::EndMap;
    }
    out << YAML::EndMap;
}

void MaterialLibrary::Clear()
{
    Engine::AssetTable::Clear(s_Materials, s_DefaultMaterial);
    // The source files go with the entries, so names from before do not linger into the next Init.
    s_ReadFrom.clear();
}

#include "Engine/editor/MaterialLibraryPanel.h"

#include <cstdint>
#include <limits>

#include <glm/gtc/type_ptr.hpp>

#include "Engine/library/MaterialLibrary.h"
#include "Engine/library/ShaderLibrary.h"
#include "Engine/library/Texture2DLibrary.h"

using Engine::Material;

namespace {

// A glowing material's diffuse colour is its light, brighter than 1 where it
// feeds the bloom (the magic balls' reach 5.5); the row reaches that far, so
// that a drag moves such a colour instead of clamping it to 1.
constexpr float MaxDiffuse = 10.0f;

} // namespace

MaterialLibraryPanel::MaterialLibraryPanel()
    : LibraryPanel({"Material Library", "MaterialLibrary", "Material", "", "Add Material",
                    EditorLayout::MaterialLibrary, EditorLayout::Material},
                   LibraryPath)
{
}

std::vector<std::shared_ptr<Material>> MaterialLibraryPanel::GetEntries() const
{
    return ValuesOf(MaterialLibrary::s_Materials);
}

const std::string& MaterialLibraryPanel::GetName(const Material& material) const
{
    return material.Name;
}

bool MaterialLibraryPanel::Save(const std::string& path, std::string& reason)
{
    return MaterialLibrary::Save(path, &reason);
}

std::shared_ptr<Material> MaterialLibraryPanel::AddEntry()
{
    return MaterialLibrary::Create("New Material");
}

void MaterialLibraryPanel::DrawMaterial(std::shared_ptr<Material> material)
{
    DrawNameRow(material->Name, [](const std::string& from, const std::string& to) { MaterialLibrary::Rename(from, to); });

    std::string shader = material->ShaderName;
    if (EditorUI::ComboValueRow("Shader", &shader, ShaderLibrary::GetNames()))
        material->ShaderName = shader;

    DrawTextureSlots(*material);
    ImGui::NewLine();

    glm::vec3 ambient = material->GetAmbient();
    if (EditorUI::DragFloat3Row("Ambient", glm::value_ptr(ambient), 0.0f, 1.0f, 0.001f))
        material->SetAmbient(ambient);
    glm::vec3 diffuse = material->GetDiffuse();
    if (EditorUI::DragFloat3Row("Diffuse", glm::value_ptr(diffuse), 0.0f, MaxDiffuse, 0.001f))
        material->SetDiffuse(diffuse);
    glm::vec3 specular = material->GetSpecular();
    if (EditorUI::DragFloat3Row("Specular", glm::value_ptr(specular), 0.0f, 1.0f, 0.001f))
        material->SetSpecular(specular);
    float shininess = material->GetShininess();
    if (EditorUI::DragFloatRow("Shininess", &shininess, 0.1f, 50.0f, 0.1f))
        material->SetShininess(shininess);
    ImGui::NewLine();

    if (EditorUI::StyledButton("Remove Material", ImVec2(-1.0f, 0.0f), EditorUI::ButtonStyle::Red)) {
        MaterialLibrary::Remove(material->Name);
        ClearSelection();
    }
}

void MaterialLibraryPanel::DrawTextureSlots(Material& material)
{
    const std::vector<std::string> textureNames = Texture2DLibrary::GetNames();
    for (auto& [slot, textureName] : material.Textures) {
        // Choosing changes the value of an existing slot, which leaves the walk intact.
        std::string chosen = textureName;
        if (EditorUI::ComboValueRow("Texture " + std::to_string(slot), &chosen, textureNames))
            textureName = chosen;
    }

    bool add = false;
    bool remove = false;
    EditorUI::TwoButtonRow("", "Add Texture", &add, EditorUI::ButtonStyle::Default, "Remove Texture", &remove,
                           EditorUI::ButtonStyle::Default);
    // The new slot is numbered by the count of slots: after slots 0 to n - 1
    // it is slot n; with gaps in the numbering it may be a slot that exists,
    // which then gets the default texture.
    const size_t count = material.Textures.size();
    if (add) {
        if (count <= std::numeric_limits<uint16_t>::max())
            material.SetTexture(static_cast<uint16_t>(count), "DefaultTexture");
    } else if (remove && count > 0 && count - 1 <= std::numeric_limits<uint16_t>::max()) {
        material.Textures.erase(static_cast<uint16_t>(count - 1));
    }
}

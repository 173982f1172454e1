#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Engine/editor/LibraryPanel.h"
#include "Engine/renderer/Material.h"

// The windows "Material Library" and "Material": the material library's
// entries, and the name, shader, texture slots, colours and shininess of the
// selected material, which the renderer uses from its next draw on.
class MaterialLibraryPanel : public LibraryPanel<Engine::Material> {
public:
    static constexpr const char* LibraryPath = "assets/MaterialLibrary.yaml";

    MaterialLibraryPanel();

    void DrawMaterial(std::shared_ptr<Engine::Material> material);

private:
    std::vector<std::shared_ptr<Engine::Material>> GetEntries() const override;
    const std::string& GetName(const Engine::Material& material) const override;
    bool Save(const std::string& path, std::string& reason) override;
    std::shared_ptr<Engine::Material> AddEntry() override;
    void DrawEditor(std::shared_ptr<Engine::Material> material) override { DrawMaterial(std::move(material)); }

    void DrawTextureSlots(Engine::Material& material);
};

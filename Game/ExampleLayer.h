#pragma once

#include <memory>
#include <string>

#include "Engine/core/Layer.h"

class SceneHierarchyPanel;

namespace Engine {
class Scene;
}
class MaterialLibraryPanel;
class RendererPanel;
class ShaderLibraryPanel;
class Texture2DLibraryPanel;
class MeshLibraryPanel;

// The world layer: owns the current scene, loads the start scene, runs and
// draws it every frame and hands it every event, and offers the scene-file
// actions New, Open and Save.
class ExampleLayer : public Engine::Layer {
public:
    ExampleLayer();
    ~ExampleLayer() override;

    void OnAttach() override;
    void OnDetach() override;
    void OnUpdate(float timeStep) override;
    void OnEvent(Engine::Event& event) override;
    void OnImGuiDraw() override;

    void NewScene();
    void OpenScene();
    void SaveScene();

    const std::shared_ptr<Engine::Scene>& GetScene() const { return m_Scene; }
    SceneHierarchyPanel* GetSceneHierarchyPanel() const { return m_SceneHierarchyPanel.get(); }

    static constexpr const char* StartScene = "assets/scenes/test.scene";
    static constexpr const char* SceneFilter = "Scene (*.scene)\0*.scene\0";

private:
    // The end of the game has queued this layer's removal.
    bool IsLeaving() const;
    // The scene becomes this one, read (or not) from `path`.
    void ShowScene(std::shared_ptr<Engine::Scene> scene, std::string path, bool readCompletely);
    // The hierarchy window shows a failed save or open of that file, with
    // why in a few words, until a save or an open succeeds.
    void ReportSave(const std::string& path, bool saved, const std::string& reason = {});
    void ReportOpen(const std::string& path, bool opened, const std::string& reason = {});

    std::shared_ptr<Engine::Scene> m_Scene;
    // The file the scene was read from, and whether reading left something out
    // of it: saving over that file first keeps it as "<file>.bak".
    std::string m_ScenePath;
    bool m_SceneIncomplete = false;
    std::unique_ptr<MaterialLibraryPanel> m_MaterialLibraryPanel;
    std::unique_ptr<RendererPanel> m_RendererPanel;
    std::unique_ptr<ShaderLibraryPanel> m_ShaderLibraryPanel;
    std::unique_ptr<Texture2DLibraryPanel> m_Texture2DLibraryPanel;
    std::unique_ptr<MeshLibraryPanel> m_MeshLibraryPanel;
    std::unique_ptr<SceneHierarchyPanel> m_SceneHierarchyPanel;
};

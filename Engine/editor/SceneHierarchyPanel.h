#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Engine/editor/ChosenWindow.h"
#include "Engine/editor/EntityTree.h"
#include "Engine/editor/FileFailures.h"
#include "Engine/scene/Components.h"
#include "Engine/scene/Entity.h"

namespace Engine {
class Scene;
}

// The editor's two scene windows: "Scene Hierarchy" (the File menu, the main
// camera, the spectator flag and the entity tree) and "Entity" (the inspector
// of the selected entity, or a button that adds one).
//
// The engine knows only its own components. The game shows its components by
// installing GameComponentUI: DrawAddCombo runs right after the engine's
// "Add Comp." row and DrawSections right after the engine's sections, each with
// the selected entity; they draw with EditorUI's rows and DrawComponent.
class SceneHierarchyPanel {
public:
    using Action = std::function<void()>;

    struct GameComponentUI {
        std::function<void(Engine::Entity)> DrawAddCombo;
        std::function<void(Engine::Entity)> DrawSections;
    };

    // The three File menu actions; each may replace the scene through SetScene.
    SceneHierarchyPanel(Action newScene, Action openScene, Action saveScene);

    // Shares the scene and clears the selection.
    void SetScene(const std::shared_ptr<Engine::Scene>& scene);
    const std::shared_ptr<Engine::Scene>& GetScene() const { return m_Scene; }
    Engine::Entity GetSelection() const { return m_Selection; }
    void SetSelection(Engine::Entity entity) { m_Selection = entity; }
    void SetGameComponentUI(GameComponentUI ui) { m_GameUI = std::move(ui); }

    // The outcome of one save of the scene to that file, or of one open of
    // that file (the Save and Open actions report them): a failure shows in
    // "Scene Hierarchy", with why in a few words, until a save or an open
    // succeeds (FileFailures).
    void ReportSave(const std::string& path, bool saved, const std::string& reason = {})
    {
        m_FileFailures.Report(FileFailures::Action::Save, path, saved, reason);
    }
    void ReportOpen(const std::string& path, bool opened, const std::string& reason = {})
    {
        m_FileFailures.Report(FileFailures::Action::Open, path, opened, reason);
    }
    bool SaveFailed(const std::string& path) const { return m_FileFailures.Has(FileFailures::Action::Save, path); }
    bool OpenFailed(const std::string& path) const { return m_FileFailures.Has(FileFailures::Action::Open, path); }
    // The failure rows shown, whole ("Open failed: <path>: <reason>"), the older first.
    std::vector<std::string> FailureRows() const { return m_FileFailures.Rows(); }

    // Both windows, during the interface pass.
    void OnImGuiDraw();

    // The inspector.
    void DrawEntity(Engine::Entity entity);
    void DrawAddComponentCombo(Engine::Entity entity);
    void DrawAddGameComponentCombo(Engine::Entity entity);
    void DrawComponents(Engine::Entity entity);
    void DrawGameComponents(Engine::Entity entity);

    // The names "Add Comp." offers for the entity: the engine components it
    // lacks, in the menu's order.
    static std::vector<std::string> AddableComponents(Engine::Entity entity);
    // Adds the component of that menu name with its defaults.
    static void AddComponentNamed(Engine::Entity entity, const std::string& name);

    // One collapsible section for the entity's T, titled `title`, closed at
    // first: the body draws T's fields (it is given T&, or takes nothing), then
    // comes "Remove Component", and with `updatable` also "Update Component",
    // which publishes T's update signal. Nothing is drawn without a T.
    // Defined in ComponentSection.h, which the code drawing sections includes.
    template <typename T, typename Body>
    static void DrawComponent(const std::string& title, Engine::Entity entity, Body body, bool updatable = false);

    // The engine's section bodies.
    static void DrawParentProperties(Engine::Scene& scene, Engine::Entity entity);
    static void DrawTransformProperties(Engine::Component::Core::TransformComponent& transform);
    static void DrawMeshProperties(Engine::Component::Renderer::MeshComponent& mesh);
    static void DrawMaterialProperties(Engine::Component::Renderer::MaterialComponent& material);
    static void DrawShadowProperties();
    static void DrawDirectionalLightProperties(Engine::Component::Renderer::DirectionalLightComponent& light);
    static void DrawPointLightProperties(Engine::Component::Renderer::PointLightComponent& light);
    static void DrawCameraProperties(Engine::Component::Renderer::CameraComponent& camera);
    static void DrawParticleSystemProperties(Engine::Component::Renderer::ParticleSystemComponent& particles);
    static void DrawPhysicsMaterialProperties(Engine::Scene& scene, Engine::Entity entity);
    static void DrawStaticColliderProperties(Engine::Component::Physics::StaticColliderComponent& collider);
    static void DrawDynamicConvexProperties(Engine::Component::Physics::DynamicConvexComponent& body);
    static void DrawCharacterControllerProperties(Engine::Scene& scene, Engine::Entity entity);
    static void DrawRigidProperties();
    static void DrawRigidDynamicProperties(Engine::Component::Physics::RigidDynamicComponent& rigid);
    static void DrawKinematicMovementProperties(Engine::Component::Physics::KinematicMovementComponent& movement);
    static void DrawSound2DProperties(Engine::Entity entity);
    static void DrawSound3DProperties(Engine::Entity entity);
    static void DrawAudioListenerProperties();

private:
    void DrawHierarchyWindow();
    void DrawMenuBar();
    void DrawMainCameraRow();
    void DrawEntityWindow();
    void DropStaleSelection();

    Action m_NewScene;
    Action m_OpenScene;
    Action m_SaveScene;
    EntityTree m_Tree;
    std::shared_ptr<Engine::Scene> m_Scene;
    Engine::Entity m_Selection;
    GameComponentUI m_GameUI;
    FileFailures m_FileFailures;
    // An entity chosen in the tree shows its inspector at once, in front of
    // any library editor.
    ChosenWindow m_InspectorChosen;
};

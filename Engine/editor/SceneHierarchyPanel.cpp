#include "Engine/editor/SceneHierarchyPanel.h"

#include <exception>

#include <imgui.h>

#include "Engine/core/Log.h"
#include "Engine/editor/EditorUI.h"
#include "Engine/editor/ImGuiScopes.h"
#include "Engine/editor/EntityPicker.h"
#include "Engine/editor/WindowPlacer.h"
#include "Engine/scene/EntityCreation.h"
#include "Engine/scene/Scene.h"

SceneHierarchyPanel::SceneHierarchyPanel(Action newScene, Action openScene, Action saveScene)
    : m_NewScene(std::move(newScene)), m_OpenScene(std::move(openScene)), m_SaveScene(std::move(saveScene))
{
}

void SceneHierarchyPanel::SetScene(const std::shared_ptr<Engine::Scene>& scene)
{
    m_Scene = scene;
    m_Selection = {};
}

void SceneHierarchyPanel::OnImGuiDraw()
{
    // An exception from a component's handler or a script ends this panel's
    // drawing for the frame; the scopes have closed what was open, so the
    // interface frame still ends cleanly.
    try {
        DrawHierarchyWindow();
        if (m_Scene)
            DrawEntityWindow();
    } catch (const std::exception& error) {
        ENGINE_ERROR("Scene editor: {0}; the scene windows stop drawing for this frame", error.what());
    }
}

void SceneHierarchyPanel::DropStaleSelection()
{
    // The game destroys entities (picked-up items, spent balls, dead monsters)
    // and New and Open replace the scene; the inspector must never work on an
    // entity that is gone.
    if (IsNull(m_Selection.GetEntityId()))
        return;
    if (!m_Scene || m_Selection.GetRegistry() != &m_Scene->GetRegistry() || !m_Selection.IsValid())
        m_Selection = {};
}

void SceneHierarchyPanel::DrawHierarchyWindow()
{
    EditorLayout::PlaceNextWindow(EditorLayout::SceneHierarchy, "Scene Hierarchy");
    // No close button: nothing in the editor could open the window again.
    EditorUI::WindowScope window("Scene Hierarchy", nullptr, ImGuiWindowFlags_MenuBar | ImGuiWindowFlags_NoCollapse,
                                 EditorLayout::WindowPadding(EditorLayout::SceneHierarchy));
    DrawMenuBar();
    m_FileFailures.DrawRows();
    DropStaleSelection();
    if (!m_Scene)
        return;
    Engine::Scene& scene = *m_Scene;

    EditorUI::Heading("Scene");
    DrawMainCameraRow();
    bool spectating = scene.IsSpectating();
    if (EditorUI::CheckboxRow("Use Spectator", &spectating))
        scene.SetSpectating(spectating);
    ImGui::Dummy(ImVec2(0.0f, 0.5f));
    // The tree scrolls below the scene's rows, which stay in view.
    EditorUI::ScrollingRegion tree;
    EditorUI::Heading("Scene Hierarchy");

    Engine::Registry& registry = scene.GetRegistry();
    m_Tree.Reset();
    for (Engine::EntityId id : registry.Entities())
        m_Tree.AddEntity({id, &registry});
    const Engine::EntityId before = m_Selection.GetEntityId();
    m_Tree.Draw(m_Selection);
    if (m_Selection.GetEntityId() != before)
        m_InspectorChosen.Choose();
}

void SceneHierarchyPanel::DrawMenuBar()
{
    const Action* const actions[] = {&m_NewScene, &m_OpenScene, &m_SaveScene};
    const int item = EditorUI::MenuBarMenu("File", {"New", "Open...", "Save..."});
    const Action* chosen = item >= 0 ? actions[item] : nullptr;
    // Run after the menu is closed: the action opens a modal dialog and may
    // replace the scene, which the rest of the frame then draws.
    if (chosen && *chosen)
        (*chosen)();
}

void SceneHierarchyPanel::DrawMainCameraRow()
{
    Engine::Scene& scene = *m_Scene;
    Engine::EntityId chosen = Engine::NullEntity;
    if (EditorUI::EntityComboRow("Main Camera", scene.GetEntity(scene.GetMainCamera()),
                                 EditorUI::Cameras(scene.GetRegistry()), &chosen))
        scene.SetMainCamera(chosen);
}

void SceneHierarchyPanel::DrawEntityWindow()
{
    EditorLayout::PlaceNextWindow(EditorLayout::Entity, "Entity", m_InspectorChosen.InFrontThisFrame());
    EditorUI::WindowScope window("Entity");
    DropStaleSelection();
    if (!IsNull(m_Selection.GetEntityId())) {
        DrawEntity(m_Selection);
        return;
    }
    if (!EditorUI::StyledButton("Add Entity", ImVec2(-1.0f, 0.0f), EditorUI::ButtonStyle::Green))
        return;
    Engine::Scene& scene = *m_Scene;
    m_Selection = Engine::CreateEntityWithID(scene.GetRegistry(), "", 0);
    if (scene.IsSpectating()) {
        if (auto* transform = m_Selection.TryGetComponent<Engine::Component::Core::TransformComponent>())
            transform->Translation = scene.GetSpectatorCamera().FocalPoint;
    }
}

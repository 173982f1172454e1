// The "Entity" window's inspector: the entity's own rows, the add combos, one
// section per component and the duplicate and remove buttons.
#include <string>
#include <vector>

#include "Engine/editor/AddableComponents.h"
#include "Engine/editor/ComponentSection.h"
#include "Engine/scene/Scene.h"

using namespace Engine::Component::Core;
using namespace Engine::Component::Renderer;
using namespace Engine::Component::Physics;
using namespace Engine::Component::Audio;

namespace {

// The order of the "Add Comp." list. Rigid actors and kinematic movement are
// made by the game at run time and cannot be added here.
const AddableComponent s_Addable[] = {
    Addable<TransformComponent>("Transform"),
    Addable<ParentComponent>("Parent"),
    Addable<MeshComponent>("Mesh"),
    Addable<MaterialComponent>("Material"),
    Addable<ShadowComponent>("Shadow"),
    Addable<DirectionalLightComponent>("DirectionalLight"),
    Addable<PointLightComponent>("PointLight"),
    Addable<CameraComponent>("Camera"),
    Addable<ParticleSystemComponent>("ParticleSystem"),
    Addable<PhysicsMaterialComponent>("PhysicsMaterial"),
    Addable<StaticColliderComponent>("StaticCollider"),
    Addable<DynamicConvexComponent>("DynamicConvex"),
    Addable<CharacterControllerComponent>("CharacterController"),
    Addable<Sound2DComponent>("Sound2D"),
    Addable<Sound3DComponent>("Sound3D"),
    Addable<ListenerComponent>("AudioListener"),
};

} // namespace

// The names still to be offered for this entity, taken from the same table as the combo and
// AddComponentNamed, so the three agree on the spelling.
std::vector<std::string> SceneHierarchyPanel::AddableComponents(Engine::Entity entity)
{
    return MissingComponentNames(s_Addable, entity);
}

// The leading :: in the body selects the free function that takes the table. Without it the name
// would resolve to this method, which has no such overload.
void SceneHierarchyPanel::AddComponentNamed(Engine::Entity entity, const std::string& name)
{
    ::AddComponentNamed(s_Addable, entity, name);
}

// Draws the whole inspector for one entity. Edits take effect while the rows are being drawn, so a
// component added by a combo already exists when the sections below are drawn. The two buttons
// come last, because removing the entity leaves nothing more to draw.
void SceneHierarchyPanel::DrawEntity(Engine::Entity entity)
{
    if (const auto* tag = entity.TryGetComponent<TagComponent>()) {
        // A copy is edited, and the tag changes only when Enter is pressed. An entity without a
        // tag gets no row.
        std::string text = tag->Tag;
        if (EditorUI::InputTextRow("Tag", &text))
            entity.GetComponent<TagComponent>().Tag = text;
    }
    EditorUI::TextRow("ID", std::to_string(entity.GetID()));
    // The box is the inverse of a marker component: ticked means Unserializable is absent. Ticking
    // removes the marker and clearing adds it, which also takes the entity out of the parent and
    // head combos.
    bool serializable = !entity.HasComponent<Unserializable>();
    if (EditorUI::CheckboxRow("Serializable", &serializable)) {
        if (serializable)
            entity.RemoveComponent<Unserializable>();
        else
            entity.AddComponent<Unserializable>();
    }
    DrawAddComponentCombo(entity);
    DrawAddGameComponentCombo(entity);
    ImGui::Separator();
    DrawComponents(entity);
    DrawGameComponents(entity);
    ImGui::Separator();
    ImGui::Dummy(ImVec2(0.0f, 0.3f));
    // A handler run by an edit above may have destroyed the entity.
    if (!entity.IsValid()) {
        // The selection would otherwise keep naming an entity that is gone, and the buttons below
        // would act on it.
        m_Selection = {};
        return;
    }
    // The tree copies the entity with the descendants it knows; the selection stays on the
    // original.
    if (EditorUI::StyledButton("Duplicate Entity", ImVec2(-1.0f, 0.0f), EditorUI::ButtonStyle::Default))
        m_Tree.DuplicateEntity(entity);
    ImGui::Dummy(ImVec2(0.0f, 0.3f));
    if (EditorUI::StyledButton("Remove Entity", ImVec2(-1.0f, 0.0f), EditorUI::ButtonStyle::Red)) {
        m_Tree.RemoveEntity(entity);
        // RemoveEntity destroys the entity and everything below it in the tree, so the selection
        // must not outlive the call.
        m_Selection = {};
    }
}

void SceneHierarchyPanel::DrawAddComponentCombo(Engine::Entity entity)
{
    AddComponentComboRow("Add Comp.", s_Addable, entity);
}

void SceneHierarchyPanel::DrawAddGameComponentCombo(Engine::Entity entity)
{
    // The game supplies this callback; when none is set, the editor simply shows no combo for game
    // components.
    if (m_GameUI.DrawAddCombo)
        m_GameUI.DrawAddCombo(entity);
}

void SceneHierarchyPanel::DrawGameComponents(Engine::Entity entity)
{
    // Optional in the same way, and independent of the combo: either callback may be set without
    // the other.
    if (m_GameUI.DrawSections)
        m_GameUI.DrawSections(entity);
}

// The order of the calls is the order of the sections in the window. Section bodies that need only
// their component, or nothing, are passed as static functions; those that need the entity or the
// scene are wrapped in a lambda, whose captures by reference are good for this call only.
void SceneHierarchyPanel::DrawComponents(Engine::Entity entity)
{
    // A scene must be set before an entity is drawn; the pointer is not tested here.
    Engine::Scene& scene = *m_Scene;
    DrawComponent<ParentComponent>("Parent", entity, [&] { DrawParentProperties(scene, entity); });
    DrawComponent<TransformComponent>("Transform", entity, &DrawTransformProperties);
    DrawComponent<MeshComponent>("Mesh", entity, &DrawMeshProperties);
    DrawComponent<MaterialComponent>("Material", entity, &DrawMaterialProperties);
    DrawComponent<ShadowComponent>("Shadow", entity, &DrawShadowProperties);
    DrawComponent<DirectionalLightComponent>("Directional Light", entity, &DrawDirectionalLightProperties);
    DrawComponent<PointLightComponent>("Point Light", entity, &DrawPointLightProperties);
    DrawComponent<CameraComponent>("Camera", entity, &DrawCameraProperties);
    DrawComponent<ParticleSystemComponent>("Particle System", entity, &DrawParticleSystemProperties);
    DrawComponent<PhysicsMaterialComponent>("Physics Material", entity,
                                            [&] { DrawPhysicsMaterialProperties(scene, entity); });
    DrawComponent<StaticColliderComponent>("Static Collider", entity, &DrawStaticColliderProperties, true);
    DrawComponent<DynamicConvexComponent>("Dynamic Convex", entity, &DrawDynamicConvexProperties, true);
    DrawComponent<CharacterControllerComponent>("Character Controller", entity,
                                                [&] { DrawCharacterControllerProperties(scene, entity); });
    DrawComponent<RigidComponent>("Rigid Actor", entity, &DrawRigidProperties);
    DrawComponent<RigidDynamicComponent>("Rigid Dynamic Actor", entity, &DrawRigidDynamicProperties);
    DrawComponent<KinematicMovementComponent>("Kinematic Movement", entity, &DrawKinematicMovementProperties);
    DrawComponent<Sound2DComponent>("Sound [2D]", entity, [&] { DrawSound2DProperties(entity); });
    DrawComponent<Sound3DComponent>("Sound [3D]", entity, [&] { DrawSound3DProperties(entity); });
    DrawComponent<ListenerComponent>("Audio Listener", entity, &DrawAudioListenerProperties);
}

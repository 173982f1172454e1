// The bodies of the engine components' sections in the entity inspector.
#include <chrono>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "Engine/core/Log.h"
#include "Engine/editor/EditorAngles.h"
#include "Engine/editor/EntityPicker.h"
#include "Engine/editor/ComponentSection.h"
#include "Engine/library/HeldName.h"
#include "Engine/library/MaterialLibrary.h"
#include "Engine/library/MeshLibrary.h"
#include "Engine/library/SoundLibrary.h"
#include "Engine/renderer/ParticleSystem.h"
#include "Engine/scene/Scene.h"

using namespace Engine::Component::Core;
using namespace Engine::Component::Renderer;
using namespace Engine::Component::Physics;
using namespace Engine::Component::Audio;

namespace {

// A drag past a limit the engine cannot build is refused on every frame it
// goes on; say so once a second, not sixty times. Each limit keeps its own
// second, so a refusal of another kind right after is still told.
void RefuseEdit(const char* what)
{
    using Clock = std::chrono::steady_clock;
    // Keyed by the message's text, not its address, so equal messages share one second wherever
    // they are stored. The map keeps one entry for each different text for the life of the
    // program.
    static std::map<std::string, Clock::time_point> s_Last;
    const Clock::time_point now = Clock::now();
    // The first refusal of a kind inserts its time and is told; later ones get the stored time
    // back. Refused at 0.0 s: told; at 0.5 s: silent; at 1.0 s: told again.
    const auto [last, first] = s_Last.try_emplace(what, now);
    if (!first && now - last->second < std::chrono::seconds(1))
        return;
    // Moved only when a warning is written. Moved on silent refusals too, it would keep a steady
    // drag below one second forever, and the drag would be told once and then never again.
    last->second = now;
    ENGINE_WARN("Editor: {0}; the value is not applied", what);
}

} // namespace

void SceneHierarchyPanel::DrawParentProperties(Engine::Scene& scene, Engine::Entity entity)
{
    // Neither the entity nor its descendants are offered: either would close
    // a parent cycle, on which the world transforms never end.
    Engine::EntityId chosen = Engine::NullEntity;
    // The candidates are gathered anew on every call, so the list follows parents changed since
    // the last frame. The component is written only after a click; until then the row just
    // previews the current parent.
    if (EditorUI::EntityComboRow("Parent", entity.GetParent(), EditorUI::ParentCandidates(scene.GetRegistry(), entity),
                                 &chosen))
        entity.GetComponent<ParentComponent>().Parent = chosen;
    EditorUI::TextRow("Description", "Specifies if the entity has a parent entity.");
}

void SceneHierarchyPanel::DrawTransformProperties(TransformComponent& transform)
{
    EditorUI::DragFloat3Row("Translation", glm::value_ptr(transform.Translation), 0.0f, 0.0f, 0.01f);
    // The rows edit a copy in degrees while the component keeps radians: typing 90 stores about
    // 1.5708. It is written back only on a change, so an untouched rotation does not drift through
    // rounding in the two conversions.
    glm::vec3 degrees = EditorUI::ToDegrees(transform.Rotation);
    if (EditorUI::DragFloat3Row("Rotation", glm::value_ptr(degrees), 0.0f, 0.0f, 0.1f))
        transform.Rotation = EditorUI::ToRadians(degrees);
    EditorUI::DragFloat3Row("Scale", glm::value_ptr(transform.Scale), 0.0f, 0.0f, 0.001f);
}

void SceneHierarchyPanel::DrawMeshProperties(MeshComponent& mesh)
{
    // The row works on a copy, and the component takes the name only after a click. A stored name
    // the library no longer lists is therefore still shown and kept.
    std::string name = mesh.Mesh;
    if (EditorUI::ComboValueRow("Mesh", &name, MeshLibrary::GetNames()))
        mesh.Mesh = name;
}

void SceneHierarchyPanel::DrawMaterialProperties(MaterialComponent& material)
{
    // Fetched once for all the slots instead of once per row.
    const std::vector<std::string> names = MaterialLibrary::GetNames();
    for (size_t i = 0; i < material.Materials.size(); ++i) {
        std::string name = material.Materials[i];
        // The position in the label also keeps the rows apart: rows with equal labels would share
        // their widget ids.
        if (EditorUI::ComboValueRow("Material " + std::to_string(i), &name, names))
            material.Materials[i] = name;
    }
    // The buttons are drawn after the slot rows and acted on last, so the vector never changes
    // size while the loop walks over it.
    bool add = false, remove = false;
    EditorUI::TwoButtonRow("", "Add Material", &add, EditorUI::ButtonStyle::Default, "Remove Material", &remove,
                           EditorUI::ButtonStyle::Default);
    // A name the library does not hold: the submesh shows the default
    // material until another one is chosen.
    if (add)
        material.Materials.emplace_back(Engine::AssetTable::NewMaterialSlot);
    // pop_back on an empty vector is undefined, so the press does nothing when no slot is left.
    // Otherwise the last slot goes, and the numbers of the others stay as they were.
    if (remove && !material.Materials.empty())
        material.Materials.pop_back();
}

void SceneHierarchyPanel::DrawShadowProperties()
{
    EditorUI::TextRow("Description", "Specifies if the entity casts a shadow.");
}

void SceneHierarchyPanel::DrawDirectionalLightProperties(DirectionalLightComponent& light)
{
    // A minimum of 0.01 above a maximum of 0.0 is not a range, so the row is unbounded: components
    // may be negative. The vector is stored as typed; nothing here normalises it.
    EditorUI::DragFloat3Row("Direction", glm::value_ptr(light.Direction), 0.01f, 0.0f, 0.1f);
    EditorUI::DragFloat3Row("Color", glm::value_ptr(light.Color), 0.01f, 0.0f, 0.1f);
}

void SceneHierarchyPanel::DrawPointLightProperties(PointLightComponent& light)
{
    // Unbounded for the same reason as the directional light's rows, so a channel may go above 1
    // for a brighter light.
    EditorUI::DragFloat3Row("Color", glm::value_ptr(light.Color), 0.01f, 0.0f, 0.1f);
    // These three are real ranges, 0 to 10. At 0.001 per pixel a drag of 1000 pixels changes a
    // value by 1.
    EditorUI::DragFloatRow("Constant", &light.Constant, 0.0f, 10.0f, 0.001f);
    EditorUI::DragFloatRow("Linear", &light.Linear, 0.0f, 10.0f, 0.001f);
    EditorUI::DragFloatRow("Quadratic", &light.Quadratic, 0.0f, 10.0f, 0.001f);
}

void SceneHierarchyPanel::DrawCameraProperties(CameraComponent& camera)
{
    // The three rows edit copies, because a lens is valid or not as a whole: the camera gets
    // either a set that passed the check or nothing.
    float degrees = EditorUI::ToDegrees(camera.FOV);
    float nearPlane = camera.Near;
    float farPlane = camera.Far;
    // Each result goes into its own variable so that all three rows are drawn every frame; joined
    // with || in one condition, a change in one row would skip the rows after it. This row's range
    // is wider than the 180 degrees named in the refusal, so the check below decides.
    const bool fovChanged = EditorUI::DragFloatRow("FOV", &degrees, 0.0f, 360.0f, 0.1f);
    const bool nearChanged = EditorUI::DragFloatRow("Near", &nearPlane, 0.0f, 0.0f, 0.1f);
    const bool farChanged = EditorUI::DragFloatRow("Far", &farPlane, 0.0f, 0.0f, 0.1f);
    if (!fovChanged && !nearChanged && !farChanged)
        return;
    // Only an edited angle is converted back. Dragging Near or Far keeps the stored radians
    // exactly, without the rounding of a trip through degrees.
    const float fov = fovChanged ? EditorUI::ToRadians(degrees) : camera.FOV;
    // The same lenses the scene reader accepts; any other gives no usable projection.
    if (!CameraComponent::IsBuildable(fov, nearPlane, farPlane)) {
        // With Near 0.1 and Far 100, typing 150 for Near breaks Near < Far. The camera keeps 0.1,
        // and the next frame's rows start again from the stored values.
        RefuseEdit("a camera needs a field of view between 0 and 180 degrees and 0 < Near < Far");
        return;
    }
    camera.FOV = fov;
    camera.Near = nearPlane;
    camera.Far = farPlane;
    // Comes after all three fields are stored, since the projection is derived from them; setting
    // a field alone would leave the old projection in use.
    camera.RecalculateProjection();
}

void SceneHierarchyPanel::DrawParticleSystemProperties(ParticleSystemComponent& particles)
{
    // A type other than these two previews as an empty text. The texts must match the items below,
    // because the choice is turned back into a type by comparing them.
    std::string type = particles.Type == Engine::ParticleSystem::Fire        ? "Fire"
                       : particles.Type == Engine::ParticleSystem::MagicBall ? "MagicBall"
                                                                             : "";
    if (EditorUI::ComboValueRow("Type", &type, {"Fire", "MagicBall"})) {
        // Stored in the component first, so the choice is kept even when no system is running yet.
        particles.Type = type == "MagicBall" ? Engine::ParticleSystem::MagicBall : Engine::ParticleSystem::Fire;
        // The running system switches its program and keeps its particles.
        if (particles.System)
            particles.System->SetType(particles.Type);
    }
    // These values are small enough that the usual two decimals would show 0.00, hence the precise
    // rows. They are written straight into the component, with no handler called.
    EditorUI::DragFloatPreciseRow("Emit Power", &particles.EmitPower, 0.00001f, 1.0f, 0.00001f);
    EditorUI::DragFloatPreciseRow("Cooling", &particles.Cooling, 0.00001f, 1.0f, 0.00001f);
    ImGui::Dummy(ImVec2(0.0f, 0.1f));
    EditorUI::DragFloatPreciseRow("Particle Size", &particles.ParticleSize, 0.00001f, 0.1f, 0.00001f);
    EditorUI::ColorEdit4Row("Color (start)", glm::value_ptr(particles.ColorStart));
    EditorUI::ColorEdit4Row("Color (end)", glm::value_ptr(particles.ColorEnd));
}

void SceneHierarchyPanel::DrawPhysicsMaterialProperties(Engine::Scene&, Engine::Entity entity)
{
    // Each change goes into the physics material at once, through the
    // component's update handler.
    const auto row = [&](const char* label, float PhysicsMaterialComponent::*field) {
        // Looked up again for each row, because the update handler may have run for the row before
        // and a reference from before it might no longer hold. The pointer to member lets one body
        // serve all three fields.
        float& value = entity.GetComponent<PhysicsMaterialComponent>().*field;
        // The row has already written the new value into the component when the handler is called,
        // so the handler reads the new one.
        if (EditorUI::DragFloatRow(label, &value, 0.0f, 1.0f, 0.01f))
            entity.UpdateComponent<PhysicsMaterialComponent>();
    };
    row("Static Friction", &PhysicsMaterialComponent::StaticFriction);
    row("Dynamic Friction", &PhysicsMaterialComponent::DynamicFriction);
    row("Restitution", &PhysicsMaterialComponent::Restitution);
}

void SceneHierarchyPanel::DrawStaticColliderProperties(StaticColliderComponent&)
{
    EditorUI::TextRow("Description", "Specifies if the entity has a physical collider.");
    ImGui::Dummy(ImVec2(0.0f, 0.5f));
    EditorUI::TextRow("Note", "Collider must be created after the TransformComponent and\n"
                              "the MeshComponent. Updates on these components will not\n"
                              "be reflected automatically to the collider.");
}

void SceneHierarchyPanel::DrawDynamicConvexProperties(DynamicConvexComponent&)
{
    EditorUI::TextRow("Description", "Specifies if the entity is physically simulated.");
    ImGui::Dummy(ImVec2(0.0f, 0.5f));
    EditorUI::TextRow("Note", "DynamicConvexComponent must be created after the TransformComponent and\n"
                              "the MeshComponent. Updates on these components will not\n"
                              "be reflected automatically to the component.");
}

void SceneHierarchyPanel::DrawCharacterControllerProperties(Engine::Scene& scene, Engine::Entity entity)
{
    Engine::Registry& registry = scene.GetRegistry();
    {
        // The block ends this reference before the size rows, which run the update handler and
        // look the component up for themselves.
        auto& controller = entity.GetComponent<CharacterControllerComponent>();
        EditorUI::FalseTrueRow("Active", &controller.Active);
        Engine::EntityId chosen = Engine::NullEntity;
        // The component holds only an id; joined with the registry it becomes an entity whose
        // label can be shown. A head that was destroyed reads "none".
        if (EditorUI::EntityComboRow("Head", Engine::Entity(controller.Head, &registry),
                                     EditorUI::PickableEntities(registry), &chosen))
            controller.Head = chosen;
        EditorUI::DragFloatRow("TranslationSpeed", &controller.TranslationSpeed, 0.0f, 20.0f, 0.01f);
        // Shown a thousand times larger, since the row has two decimals: a stored 0.005 appears as
        // 5.00, and the row's 1 to 10 means 0.001 to 0.01. Converted back only on a change, so
        // viewing it causes no rounding.
        float rotation = controller.RotationSpeed * 1000.0f;
        if (EditorUI::DragFloatRow("RotationSpeed", &rotation, 1.0f, 10.0f, 0.01f))
            controller.RotationSpeed = rotation / 1000.0f;
    }
    ImGui::Dummy(ImVec2(0.0f, 0.5f));

    // A size change remakes the capsule at once; a size the physics layer
    // cannot build (the same limits the scene reader keeps) is not applied.
    const auto sizeRow = [&](const char* label, float CharacterControllerComponent::*field) {
        const auto& controller = entity.GetComponent<CharacterControllerComponent>();
        float value = controller.*field;
        if (!EditorUI::DragFloatRow(label, &value, 0.0f, 10.0f, 0.01f))
            return;
        // A scratch component that only carries the three sizes into the check: the current ones,
        // with the edited one replaced. With radius 0.5 and heights 1.8 and 1.2, a radius of 0.7
        // needs heights above 1.4; the crouching height of 1.2 fails and the edit is refused.
        CharacterControllerComponent sized = {};
        sized.StandingHeight = controller.StandingHeight;
        sized.CrouchingHeight = controller.CrouchingHeight;
        sized.Radius = controller.Radius;
        sized.*field = value;
        if (!CharacterControllerComponent::IsBuildable(sized.StandingHeight, sized.CrouchingHeight, sized.Radius)) {
            RefuseEdit("a character controller needs a radius above 0 and both heights above twice the radius");
            return;
        }
        // Stored before the handler is called, which is to build the capsule from the new size.
        entity.GetComponent<CharacterControllerComponent>().*field = value;
        entity.UpdateComponent<CharacterControllerComponent>();
    };
    sizeRow("Standing Height", &CharacterControllerComponent::StandingHeight);
    sizeRow("Crouching Height", &CharacterControllerComponent::CrouchingHeight);
    sizeRow("Radius", &CharacterControllerComponent::Radius);
    ImGui::Dummy(ImVec2(0.0f, 0.5f));

    // Fetched again because a size row may just have run the update handler. From here on the
    // values are only displayed.
    const auto& controller = entity.GetComponent<CharacterControllerComponent>();
    EditorUI::TextRow("Mouse", EditorUI::FixedText(controller.Mouse.x) + ", " + EditorUI::FixedText(controller.Mouse.y));
    EditorUI::TextRow("Jump", EditorUI::FixedText(controller.Jump));
    EditorUI::TextRow("Crouching", controller.Crouching ? "true" : "false");
    EditorUI::TextRow("Running", controller.Running ? "true" : "false");
    EditorUI::TextRow("Jumping", controller.Jumping ? "true" : "false");
}

void SceneHierarchyPanel::DrawRigidProperties()
{
    ImGui::Dummy(ImVec2(0.0f, 0.5f));
    EditorUI::TextRow("Description", "Specifies the physical representation.");
}

void SceneHierarchyPanel::DrawRigidDynamicProperties(RigidDynamicComponent& rigid)
{
    // "valid" says only that the pointer is not null; the actor itself is not looked at.
    EditorUI::TextRow("actor", rigid.Actor ? "valid" : "nullptr");
    ImGui::Dummy(ImVec2(0.0f, 0.5f));
    EditorUI::TextRow("Description", "Specifies the dynamic physical representation.");
}

void SceneHierarchyPanel::DrawKinematicMovementProperties(KinematicMovementComponent& movement)
{
    EditorUI::DragFloat3Row("Movement/s", glm::value_ptr(movement.Movement), 0.0f, 0.0f, 0.01f);
    // These angles are in radians, unlike the Transform section's. They are derived from the
    // quaternion on every frame, so a typed triple may come back as a different one for the same
    // orientation.
    glm::vec3 angles = glm::eulerAngles(movement.Rotation);
    if (EditorUI::DragFloat3Row("Rotation", glm::value_ptr(angles), 0.0f, 20.0f, 0.01f))
        movement.Rotation = glm::quat(angles);
    ImGui::Dummy(ImVec2(0.0f, 0.5f));
    EditorUI::TextRow("Description", "Specifies the movement of a kinematic actor.");
}

namespace {

// Volume and source rows shared by both sounds. Returns whether the sound must
// start anew (a source was chosen); a volume change reaches the playing sound
// without a restart.
template <typename Sound>
bool SoundSourceRows(Sound& sound)
{
    // The row stands first in the condition so that it is drawn, and the volume stored, also when
    // no sound is playing; the handle only decides whether the new volume is passed on.
    if (EditorUI::DragFloatRow("Volume", &sound.Volume, 0.0f, 1.0f, 0.001f) && sound.SoundHandle)
        sound.SoundHandle.SetVolume(sound.Volume);
    std::string source = sound.SoundSource;
    if (!EditorUI::ComboValueRow("SoundSource", &source, SoundLibrary::GetNames()))
        return false;
    sound.SoundSource = source;
    // A newly chosen source brings its own default volume and replaces the one set before. If the
    // library returns nothing for the name, the old volume stays.
    if (const auto chosen = SoundLibrary::Get(source))
        sound.Volume = chosen->GetDefaultVolume();
    // Also reached when the current source is clicked again, which therefore restarts the sound
    // and resets its volume.
    return true;
}

} // namespace

void SceneHierarchyPanel::DrawSound2DProperties(Engine::Entity entity)
{
    auto& sound = entity.GetComponent<Sound2DComponent>();
    bool restart = EditorUI::FalseTrueRow("Loop", &sound.Loop);
    // The call stands left of || so that its rows are drawn even when Loop was just changed; the
    // other way round they would vanish for that frame.
    restart = SoundSourceRows(sound) || restart;
    // One update after all the rows, so several changes cause a single restart, and the reference
    // to the component is not used after the handler has run.
    if (restart)
        entity.UpdateComponent<Sound2DComponent>();
}

void SceneHierarchyPanel::DrawSound3DProperties(Engine::Entity entity)
{
    auto& sound = entity.GetComponent<Sound3DComponent>();
    bool restart = EditorUI::FalseTrueRow("Loop", &sound.Loop);
    // Pausing takes the same way as Loop: the flag is written by the row, and the update below
    // makes it take effect.
    restart = EditorUI::FalseTrueRow("Paused", &sound.Paused) || restart;
    restart = SoundSourceRows(sound) || restart;
    if (restart)
        entity.UpdateComponent<Sound3DComponent>();
}

void SceneHierarchyPanel::DrawAudioListenerProperties()
{
    EditorUI::TextRow("Description", "Specifies if the entity is the audio listener.");
}

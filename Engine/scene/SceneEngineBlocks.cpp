// The scene reader's second and third passes over one entity: its parent and
// transform, then its other engine blocks. Each block is read on its own, so a
// broken one is left out and the rest of the entity still read.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include <yaml-cpp/yaml.h>

#include "Engine/scene/Components.h"
#include "Engine/scene/SceneEntityBlocks.h"
#include "Engine/scene/SceneReadContext.h"
#include "Engine/scene/SceneSerializer.h"

namespace Engine {

using namespace Component::Core;
using namespace Component::Renderer;
using namespace Component::Physics;
using namespace Component::Audio;
using SceneReading::EngineBlockKeys;
using SceneReading::Reference;
using SceneReading::RequiredKey;

// The reference is resolved against entityById as it stands now, so the map must already hold the
// file's entities, or a parent listed later would count as missing.
void SceneSerializer::DeserializeParentAndTransform(Entity entity, const YAML::Node& node,
                                                    const EntityMap& entityById, ReadContext& context)
{
    if (const YAML::Node block = node["ParentComponent"]) {
        // Stands outside the try, so unknown or repeated keys are reported even when Parent cannot
        // be read. RequiredKey uses a reader of its own, so the one known key is named here by
        // hand.
        context.PassOver(block, ReadContext::Place::Block, "ParentComponent", {"Parent"});
        try {
            const std::uint32_t id = RequiredKey<std::uint32_t>(block, "Parent");
            // Both 0 and an unknown identifier give the null entity, but only the unknown one is
            // noted. With Parent: 7 and no entity 7, the component is still added, holding
            // NullEntity, which ParentOf treats as a root.
            const Entity parent = Reference(entityById, id, block["Parent"], "ParentComponent Parent",
                                            "the entity is a root", context);
            entity.AddComponent<ParentComponent>(parent ? parent.GetEntityId() : NullEntity);
        } catch (const YAML::Exception& error) {
            context.SkippedBlock("ParentComponent", block, error);
        }
    }
    if (const YAML::Node block = node["TransformComponent"]) {
        // Declared before the try because PassOver below needs the keys it was asked for, also
        // after a failed read.
        EngineBlockKeys keys(block, "TransformComponent", context);
        try {
            // A fresh value takes the reads, so an exception leaves the entity's own transform as
            // it was. A vector that is not finite leaves this value's default in place, not what
            // the entity held.
            TransformComponent read;
            keys.Read("Translation", read.Translation);
            keys.Read("Rotation", read.Rotation);
            keys.Read("Scale", read.Scale);
            keys.Finish();
            // Assigned rather than added, so the entity must already carry a transform when this
            // runs.
            entity.GetComponent<TransformComponent>() = read;
        } catch (const YAML::Exception& error) {
            context.SkippedBlock("TransformComponent", block, error);
        }
        context.PassOver(block, ReadContext::Place::Block, "TransformComponent", {}, keys.Asked());
    }
}

void SceneSerializer::DeserializeComponents(Entity entity, const YAML::Node& node, const EntityMap& entityById,
                                            ReadContext& context)
{
    // Each block is read into a value first and added only when all of it was
    // read, so a broken block leaves nothing half made.
    auto block = [&](const char* key, auto&& read) {
        const YAML::Node value = node[key];
        if (!value)
            return;
        EngineBlockKeys keys(value, key, context);
        try {
            auto component = read(keys);
            keys.Finish();
            // The component type comes from what the reader lambda returns, so each lambda must
            // return the component itself by value.
            entity.AddComponent<decltype(component)>(std::move(component));
        } catch (const YAML::Exception& error) {
            context.SkippedBlock(key, value, error);
        }
        // The keys each block's reader asks for are the ones it knows.
        context.PassOver(value, ReadContext::Place::Block, key, {}, keys.Asked());
    };

    // The order of these calls matters. BuildCollider makes no body for an entity without a mesh,
    // and adds a default PhysicsMaterialComponent where it finds none, so mesh and physics
    // material come before the colliders.
    block("MeshComponent", [](EngineBlockKeys& keys) { return MeshComponent(keys.Required<std::string>("Mesh")); });
    block("MaterialComponent", [](EngineBlockKeys& keys) {
        MaterialComponent material;
        material.Materials = keys.Required<std::vector<std::string>>("Materials");
        return material;
    });
    // A block without settings: its presence alone adds the component, and any key inside it is
    // reported as unknown, since none is asked for.
    block("ShadowComponent", [](EngineBlockKeys&) { return ShadowComponent(); });
    block("DirectionalLightComponent", [](EngineBlockKeys& keys) {
        DirectionalLightComponent light;
        keys.Read("Direction", light.Direction);
        keys.Read("Color", light.Color);
        return light;
    });
    block("PointLightComponent", [](EngineBlockKeys& keys) {
        PointLightComponent light;
        keys.Read("Color", light.Color);
        keys.Read("Constant", light.Constant);
        keys.Read("Linear", light.Linear);
        keys.Read("Quadratic", light.Quadratic);
        return light;
    });
    block("CameraComponent", [&](EngineBlockKeys& keys) {
        CameraComponent camera;
        const CameraComponent defaults;
        keys.Read("FOV", camera.FOV);
        keys.Read("Near", camera.Near);
        keys.Read("Far", camera.Far);
        keys.Finish(); // a camera with a key missing is no camera to mend
        const YAML::Node b = node["CameraComponent"];
        // An angle written in degrees, such as 45, lies above pi and is refused; only FOV goes
        // back to its default, and Near and Far are still judged on their own.
        if (!CameraComponent::IsBuildableFieldOfView(camera.FOV)) {
            context.Refused(b, "CameraComponent", "has a field of view outside (0, pi)");
            camera.FOV = defaults.FOV;
        }
        // The two are replaced as a pair: with Near 5 and Far 2, a default put beside the
        // remaining value could still leave them out of order.
        if (!CameraComponent::IsBuildableDepthRange(camera.Near, camera.Far)) {
            context.Refused(b, "CameraComponent", "needs 0 < Near < Far");
            camera.Near = defaults.Near;
            camera.Far = defaults.Far;
        }
        return camera;
    });
    block("ParticleSystemComponent", [](EngineBlockKeys& keys) {
        // Only the settings are filled in; the System pointer is made from them by
        // OnParticleSystemConstruct.
        ParticleSystemComponent particles;
        particles.Type = static_cast<std::int32_t>(keys.Required<std::uint32_t>("Type"));
        keys.Read("EmitPower", particles.EmitPower);
        keys.Read("Cooling", particles.Cooling);
        keys.Read("ParticleSize", particles.ParticleSize);
        keys.Read("ColorStart", particles.ColorStart);
        keys.Read("ColorEnd", particles.ColorEnd);
        return particles;
    });
    // Holds just the three coefficients; OnPhysicsMaterialConstruct makes the physics object from
    // them.
    block("PhysicsMaterialComponent", [](EngineBlockKeys& keys) {
        PhysicsMaterialComponent material;
        keys.Read("StaticFriction", material.StaticFriction);
        keys.Read("DynamicFriction", material.DynamicFriction);
        keys.Read("Restitution", material.Restitution);
        return material;
    });
    // Neither collider has keys, because BuildCollider takes its shape, pose and scale from the
    // entity's mesh and world transform.
    block("StaticColliderComponent", [](EngineBlockKeys&) { return StaticColliderComponent(); });
    block("DynamicConvexComponent", [](EngineBlockKeys&) { return DynamicConvexComponent(); });
    block("CharacterControllerComponent", [&](EngineBlockKeys& keys) {
        CharacterControllerComponent controller;
        const CharacterControllerComponent defaults;
        const std::uint32_t headId = keys.Required<std::uint32_t>("Head");
        keys.Read("StandingHeight", controller.StandingHeight);
        keys.Read("CrouchingHeight", controller.CrouchingHeight);
        keys.Read("Radius", controller.Radius);
        keys.Read("TranslationSpeed", controller.TranslationSpeed);
        keys.Read("RotationSpeed", controller.RotationSpeed);
        controller.Active = keys.Required<bool>("Active");
        keys.Finish(); // sizes are judged only once all of them were read
        const YAML::Node b = node["CharacterControllerComponent"];
        // Looked up after Finish, so a controller that is left out for a missing key does not also
        // report a missing head.
        const Entity head = Reference(entityById, headId, b["Head"], "CharacterControllerComponent Head",
                                      "the controller has no head", context);
        controller.Head = head ? head.GetEntityId() : NullEntity;
        // The capsule made later is StandingHeight minus twice Radius long: 1.8 and 0.5 give 0.8.
        // A crouching height of 1.0 with that radius is refused, as it is not above 1.0.
        if (!CharacterControllerComponent::IsBuildable(controller.StandingHeight, controller.CrouchingHeight,
                                                       controller.Radius)) {
            context.Refused(b, "CharacterControllerComponent",
                            "needs Radius > 0 and both heights above twice the radius");
            // All three sizes go back together, since the rule ties them to each other; the head,
            // the speeds and Active stay as read.
            controller.Radius = defaults.Radius;
            controller.StandingHeight = defaults.StandingHeight;
            controller.CrouchingHeight = defaults.CrouchingHeight;
        }
        return controller;
    });
    block("Sound2DComponent", [](EngineBlockKeys& keys) {
        std::string source = keys.Required<std::string>("SoundSource");
        const bool loop = keys.Required<bool>("Loop");
        // The 0.5 only fills the constructor's argument until Volume is read; it remains when the
        // file's Volume is not finite.
        Sound2DComponent sound(std::move(source), loop, 0.5f);
        keys.Read("Volume", sound.Volume);
        return sound;
    });
    block("Sound3DComponent", [](EngineBlockKeys& keys) {
        std::string source = keys.Required<std::string>("SoundSource");
        const bool loop = keys.Required<bool>("Loop");
        const bool paused = keys.Required<bool>("Paused");
        // Source, loop and paused have to be read before the sound can be constructed, so they go
        // through Required into locals, while Volume is read into the finished object.
        Sound3DComponent sound(std::move(source), loop, paused, 0.5f);
        keys.Read("Volume", sound.Volume);
        return sound;
    });
    block("ListenerComponent", [](EngineBlockKeys&) { return ListenerComponent(); });
}

} // namespace Engine

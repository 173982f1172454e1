/*
 * Turns a scene into YAML text, writes that text to a file, and keeps the hooks through which the
 * game adds its own blocks. Serialize has the whole text made before it touches the target. Making
 * it starts by giving identifiers to the entities that lack one, then emits the top-level keys and
 * one map per entity, with the engine's blocks ahead of the game's. Identifying, testing for an
 * empty list and writing each skip Unserializable entities, and the three tests have to stay the
 * same.
 */
#include "Engine/scene/SceneSerializer.h"

#include <yaml-cpp/yaml.h>

#include "Engine/core/Log.h"
#include "Engine/library/LibraryFile.h"
#include "Engine/library/YamlFloat.h"
#include "Engine/library/YamlVectors.h"
#include "Engine/scene/Components.h"
#include "Engine/scene/IdentifierPool.h"
#include "Engine/scene/Scene.h"

namespace Engine {

using namespace Component::Core;
using namespace Component::Renderer;
using namespace Component::Physics;
using namespace Component::Audio;
using Yaml::Shortest;

namespace {

// Shared by all serializers, not kept per scene. The two functions are empty until the game
// installs them, so they are tested before each call.
SceneSerializer::GameComponentWriter s_GameWriter;
SceneSerializer::GameComponentReader s_GameReader;
std::vector<SceneSerializer::GameBlock> s_GameBlocks;

// A block without keys: only its presence counts.
void EmptyBlock(YAML::Emitter& out, const char* key)
{
    // Flow style holds for this one map and puts it on the key's line, as in ShadowComponent: {}.
    out << YAML::Key << key << YAML::Value << YAML::Flow << YAML::BeginMap << YAML::EndMap;
}

} // namespace

// The serializer shares ownership of the scene and uses it without a test, so it must not be null.
SceneSerializer::SceneSerializer(std::shared_ptr<Scene> scene) : m_Scene(std::move(scene)) {}

// Replaces all three at once: a call that leaves out the blocks also clears the list set before.
void SceneSerializer::SetGameComponentHooks(GameComponentWriter writer, GameComponentReader reader,
                                            std::vector<GameBlock> blocks)
{
    s_GameWriter = std::move(writer);
    s_GameReader = std::move(reader);
    s_GameBlocks = std::move(blocks);
}

// The reference is to the shared list itself, so a later SetGameComponentHooks changes what its
// holder sees.
const std::vector<SceneSerializer::GameBlock>& SceneSerializer::GameBlocks()
{
    return s_GameBlocks;
}

// Runs while the entity's map is open: the writer must add whole key and value pairs and close
// what it opens, or the entities after it end up in the wrong place.
void SceneSerializer::SerializeGameComponents(YAML::Emitter& out, Entity entity)
{
    if (s_GameWriter)
        s_GameWriter(out, entity);
}

void SceneSerializer::DeserializeGameComponents(Entity entity, const YAML::Node& node)
{
    if (s_GameReader)
        s_GameReader(entity, node);
}

// An empty text can only mean failure, since even a scene without entities gives a map with its
// top-level keys. Identifiers handed out on the way stay in the scene even when the write fails.
bool SceneSerializer::Serialize(const std::string& path, std::string* reason)
{
    ENGINE_INFO("Serialize Scene...\n\tfile: {}", path);
    const std::string text = SerializeToText();
    if (text.empty()) {
        ENGINE_ERROR("Scene: cannot write {}: the scene could not be put into words; the file is left as it was", path);
        if (reason)
            *reason = "could not be put into words";
        return false;
    }
    if (!LibraryFile::Write("Scene", path, text, SceneFiles, reason))
        return false;
    ENGINE_INFO("Scene written to {}", path);
    return true;
}

// An identifier other than 0 is kept, so saving again writes the same one and references by it
// still hold.
void SceneSerializer::IdentifyEveryEntity()
{
    Registry& registry = m_Scene->GetRegistry();
    for (EntityId id : registry.Entities()) {
        if (registry.Has<Unserializable>(id))
            continue;
        if (auto* identifier = registry.TryGet<Identifier>(id)) {
            if (identifier->ID == 0)
                identifier->ID = IdentifierPool::New();
        } else {
            registry.Emplace<Identifier>(id, IdentifierPool::New());
        }
    }
}

std::string SceneSerializer::SerializeToText()
{
    // 0 names no entity: written, it would lose the entity and every
    // reference to it, so each one gets its own identifier first.
    IdentifyEveryEntity();

    YAML::Emitter out;
    out << YAML::BeginMap;
    out << YAML::Key << "Scene" << YAML::Value << "Untitled";
    const Entity mainCamera = m_Scene->GetEntity(m_Scene->GetMainCamera());
    // A main camera whose entity is gone would be written as 0, which names nothing.
    if (mainCamera.GetID() != 0)
        out << YAML::Key << "MainCamera" << YAML::Value << mainCamera.GetID();
    out << YAML::Key << "Spectator" << YAML::Value << m_Scene->IsSpectating();
    // The key is already out, so a sequence must follow even when there is nothing to put in it.
    // Flow then gives Entities: [] on one line.
    out << YAML::Key << "Entities" << YAML::Value;
    // An empty block sequence would come out as "[]" on a line of its own.
    if (!HasSerializableEntities())
        out << YAML::Flow;
    out << YAML::BeginSeq;
    SerializeEntities(out);
    out << YAML::EndSeq;
    out << YAML::EndMap;
    // The emitter stays in its failed state after the first error, so one test here covers
    // everything written above, the game's blocks included.
    if (!out.good()) {
        ENGINE_ERROR("Scene: the YAML writer failed: {}", out.GetLastError());
        return {};
    }
    return std::string(out.c_str()) + "\n";
}

bool SceneSerializer::HasSerializableEntities()
{
    Registry& registry = m_Scene->GetRegistry();
    for (EntityId id : registry.Entities())
        if (!registry.Has<Unserializable>(id))
            return true;
    return false;
}

// Relies on IdentifyEveryEntity having run, as GetID is written without a test for 0.
void SceneSerializer::SerializeEntities(YAML::Emitter& out)
{
    Registry& registry = m_Scene->GetRegistry();
    for (EntityId id : registry.Entities()) {
        const Entity entity(id, &registry);
        if (entity.HasComponent<Unserializable>())
            continue;
        out << YAML::BeginMap;
        out << YAML::Key << "Entity" << YAML::Value << entity.GetID();
        SerializeComponents(out, entity);
        // The game's blocks share the map with the engine's. The reader takes the first of two
        // equal keys, so a game block under an engine block's name would be passed over.
        SerializeGameComponents(out, entity);
        out << YAML::EndMap;
    }
}

// Adds one block per component the entity has; a missing key stands for a missing component.
// RigidDynamicComponent, KinematicMovementComponent and NativeScriptComponent get no block here.
void SceneSerializer::SerializeComponents(YAML::Emitter& out, Entity entity)
{
    using YAML::BeginMap;
    using YAML::EndMap;
    using YAML::Key;
    using YAML::Value;

    if (const auto* tag = entity.TryGetComponent<TagComponent>()) {
        out << Key << "TagComponent" << Value << BeginMap;
        out << Key << "Tag" << Value << tag->Tag;
        out << EndMap;
    }
    // A null parent is written as no block at all. Otherwise the parent's identifier goes out,
    // since the registry's own id means nothing in a file.
    if (const auto* parent = entity.TryGetComponent<ParentComponent>(); parent && !IsNull(parent->Parent)) {
        out << Key << "ParentComponent" << Value << BeginMap;
        out << Key << "Parent" << Value << entity.GetParent().GetID();
        out << EndMap;
    }
    // These are the entity's own values, relative to its parent, not its world pose.
    if (const auto* transform = entity.TryGetComponent<TransformComponent>()) {
        out << Key << "TransformComponent" << Value << BeginMap;
        out << Key << "Translation" << Value << transform->Translation;
        out << Key << "Rotation" << Value << transform->Rotation;
        out << Key << "Scale" << Value << transform->Scale;
        out << EndMap;
    }
    // Only the name is written; the mesh itself stays in the library.
    if (const auto* mesh = entity.TryGetComponent<MeshComponent>()) {
        out << Key << "MeshComponent" << Value << BeginMap;
        out << Key << "Mesh" << Value << mesh->Mesh;
        out << EndMap;
    }
    if (const auto* material = entity.TryGetComponent<MaterialComponent>()) {
        out << Key << "MaterialComponent" << Value << BeginMap;
        out << Key << "Materials" << Value << YAML::BeginSeq;
        for (const std::string& name : material->Materials)
            out << name;
        out << YAML::EndSeq;
        out << EndMap;
    }
    if (entity.HasComponent<ShadowComponent>())
        EmptyBlock(out, "ShadowComponent");
    if (const auto* light = entity.TryGetComponent<DirectionalLightComponent>()) {
        out << Key << "DirectionalLightComponent" << Value << BeginMap;
        out << Key << "Direction" << Value << light->Direction;
        out << Key << "Color" << Value << light->Color;
        out << EndMap;
    }
    if (const auto* light = entity.TryGetComponent<PointLightComponent>()) {
        out << Key << "PointLightComponent" << Value << BeginMap;
        out << Key << "Color" << Value << light->Color;
        out << Key << "Constant" << Value << Shortest(light->Constant);
        out << Key << "Linear" << Value << Shortest(light->Linear);
        out << Key << "Quadratic" << Value << Shortest(light->Quadratic);
        out << EndMap;
    }
    // Projection, the matrix drawing uses, is not in the file, only the values written here.
    if (const auto* camera = entity.TryGetComponent<CameraComponent>()) {
        out << Key << "CameraComponent" << Value << BeginMap;
        out << Key << "FOV" << Value << Shortest(camera->FOV);
        out << Key << "Near" << Value << Shortest(camera->Near);
        out << Key << "Far" << Value << Shortest(camera->Far);
        out << EndMap;
    }
    if (const auto* particles = entity.TryGetComponent<ParticleSystemComponent>()) {
        out << Key << "ParticleSystemComponent" << Value << BeginMap;
        // Written as a number, so renumbering the types would change what existing files mean.
        out << Key << "Type" << Value << static_cast<std::uint32_t>(particles->Type);
        out << Key << "EmitPower" << Value << Shortest(particles->EmitPower);
        out << Key << "Cooling" << Value << Shortest(particles->Cooling);
        out << Key << "ParticleSize" << Value << Shortest(particles->ParticleSize);
        out << Key << "ColorStart" << Value << particles->ColorStart;
        out << Key << "ColorEnd" << Value << particles->ColorEnd;
        out << EndMap;
    }
    // Flow style keeps the three values on one line.
    if (const auto* material = entity.TryGetComponent<PhysicsMaterialComponent>()) {
        out << Key << "PhysicsMaterialComponent" << Value << YAML::Flow << BeginMap;
        out << Key << "StaticFriction" << Value << Shortest(material->StaticFriction);
        out << Key << "DynamicFriction" << Value << Shortest(material->DynamicFriction);
        out << Key << "Restitution" << Value << Shortest(material->Restitution);
        out << EndMap;
    }
    if (entity.HasComponent<StaticColliderComponent>())
        EmptyBlock(out, "StaticColliderComponent");
    if (entity.HasComponent<DynamicConvexComponent>())
        EmptyBlock(out, "DynamicConvexComponent");
    if (const auto* controller = entity.TryGetComponent<CharacterControllerComponent>()) {
        // Wrapped in an Entity to get from the registry id to the file identifier. Unlike a
        // parent, the Head key is written in every case.
        const Entity head(controller->Head, entity.GetRegistry());
        out << Key << "CharacterControllerComponent" << Value << BeginMap;
        out << Key << "Active" << Value << controller->Active;
        out << Key << "Head" << Value << head.GetID();
        out << Key << "TranslationSpeed" << Value << Shortest(controller->TranslationSpeed);
        out << Key << "RotationSpeed" << Value << Shortest(controller->RotationSpeed);
        out << Key << "StandingHeight" << Value << Shortest(controller->StandingHeight);
        out << Key << "CrouchingHeight" << Value << Shortest(controller->CrouchingHeight);
        out << Key << "Radius" << Value << Shortest(controller->Radius);
        out << EndMap;
    }
    if (const auto* sound = entity.TryGetComponent<Sound2DComponent>()) {
        out << Key << "Sound2DComponent" << Value << BeginMap;
        out << Key << "SoundSource" << Value << sound->SoundSource;
        out << Key << "Loop" << Value << sound->Loop;
        out << Key << "Volume" << Value << Shortest(sound->Volume);
        out << EndMap;
    }
    // The playing sound's handle is not written, only the settings; Paused exists for 3D sounds
    // alone.
    if (const auto* sound = entity.TryGetComponent<Sound3DComponent>()) {
        out << Key << "Sound3DComponent" << Value << BeginMap;
        out << Key << "SoundSource" << Value << sound->SoundSource;
        out << Key << "Loop" << Value << sound->Loop;
        out << Key << "Paused" << Value << sound->Paused;
        out << Key << "Volume" << Value << Shortest(sound->Volume);
        out << EndMap;
    }
    if (entity.HasComponent<ListenerComponent>())
        EmptyBlock(out, "ListenerComponent");
}

} // namespace Engine

/*
 * Saves and restores the game's own components as YAML blocks inside an entity's map. Saving
 * writes a block for each game component the entity has. Loading takes two phases per block: a
 * Read function checks the keys and returns a closure, and only that closure changes the entity,
 * adding the component, its script and, for a monster or hero with a mesh, a kinematic actor. The
 * GameBlocks table drives loading, and the same Read functions, run on an empty map, yield the key
 * lists that InstallGameSceneHooks hands to the serializer with the write and read functions.
 */
#include "scenefile/GameSceneHooks.h"

#include <functional>
#include <string>
#include <vector>

#include <yaml-cpp/yaml.h>

#include "Engine/core/Log.h"
#include "Engine/library/MeshLibrary.h"
#include "Engine/library/YamlFloat.h"
#include "Engine/library/YamlVectors.h"
#include "Engine/physics/PhysicsAPI.h"
#include "Engine/renderer/Mesh.h"
#include "Engine/scene/Components.h"
#include "Engine/scene/SceneBlockReader.h"
#include "Engine/scene/SceneSerializer.h"
#include "Engine/scene/Transform.h"
#include "components/GameComponents.h"
#include "scripts/HeroScript.h"
#include "scripts/ItemScript.h"
#include "scripts/MonsterScript.h"
#include "scripts/PointLightFlickerScript.h"
#include "scripts/ScriptBinding.h"
#include "scripts/WalkingSoundScript.h"

using namespace Engine::Component;
using Engine::SceneBlockReader;

namespace {

// Writes the key with {} as its value. Components without saved fields need this, because
// ReadGameComponents decides by the presence of the key whether to add them.
void EmptyBlock(YAML::Emitter& out, const char* key)
{
    out << YAML::Key << key << YAML::Value << YAML::Flow << YAML::BeginMap << YAML::EndMap;
}

// The kinematic actor of a monster or hero, of its mesh's collision shape.
void AddKinematicMeshActor(Engine::Entity entity, const Core::TransformComponent& pose)
{
    // One actor per entity: an actor that is already there is kept, and no second one is made.
    if (entity.HasComponent<Physics::RigidDynamicComponent>())
        return;
    const std::string& name = entity.GetComponent<Renderer::MeshComponent>().Mesh;
    const auto mesh = MeshLibrary::Get(name);
    auto actor = Engine::PhysicsAPI::CreateKinematicMeshActor(mesh ? mesh->GetPsMesh() : nullptr, pose.Translation,
                                                              pose.Rotation, pose.Scale);
    if (!actor) {
        ENGINE_WARN("{0}: no physics actor could be made of the mesh {1}; it is not knocked back or hit by balls",
                    entity.ToString(), name);
        return;
    }
    entity.AddComponent<Physics::RigidDynamicComponent>(actor);
}

// Each block's reader asks its keys of `keys`, then gives what adds the block
// to an entity; it throws (keys.Finish) to leave the block out. The keys it
// asks for are the ones it knows: asked of an empty block, they are the list
// the scene reader checks the block against.
using AddBlock = std::function<void(Engine::Entity)>;

AddBlock ReadMonster(SceneBlockReader& keys)
{
    std::string liveSound = keys.Required<std::string>("LiveSound");
    std::string deathSound = keys.Required<std::string>("DeathSound");
    const float hitpoints = keys.Required<float>("Hitpoints");
    const float damage = keys.Required<float>("Damage");
    const float speed = keys.Required<float>("Speed");
    const float viewRange = keys.Required<float>("ViewRange");
    const float hitRange = keys.Required<float>("HitRange");
    // Must follow the last Required and precede the constructor below, so that no component is
    // built from a key that was missing or malformed.
    keys.Finish();
    MonsterComponent read(std::move(liveSound), std::move(deathSound), hitpoints, damage, speed, viewRange, hitRange);
    // The closure owns the component and moves it out, hence mutable. It is good for one call,
    // since a second would add a component with moved-from strings.
    return [read = std::move(read)](Engine::Entity entity) mutable {
        // The actor is made at the world pose, which takes a parent's transform into account.
        // Without a mesh there is no shape to make it from.
        if (entity.HasComponent<Renderer::MeshComponent>())
            AddKinematicMeshActor(entity, Engine::GetWorldTransform(*entity.GetRegistry(), entity.GetEntityId()));
        entity.AddComponent<MonsterComponent>(std::move(read));
        BindScript<MonsterScript>(entity, "MonsterComponent");
    };
}

// Asks for no keys, so the hero's key list is empty and whatever its block contains is not read.
AddBlock ReadHero(SceneBlockReader&)
{
    return [](Engine::Entity entity) {
        // A hero always starts fresh, whatever the file held.
        entity.AddComponent<HeroComponent>(100.0f, 100.0f, 0.0f);
        BindScript<HeroScript>(entity, "HeroComponent");
        if (entity.HasComponent<Core::TransformComponent>() && entity.HasComponent<Renderer::MeshComponent>())
            AddKinematicMeshActor(entity, entity.GetComponent<Core::TransformComponent>());
    };
}

AddBlock ReadFlicker(SceneBlockReader& keys)
{
    const glm::vec3 color = keys.Required<glm::vec3>("Color");
    const float duration = keys.Required<float>("Duration");
    const float durationVariation = keys.Required<float>("DurationVariation");
    const float intensity = keys.Required<float>("Intensity");
    const float intensityVariation = keys.Required<float>("IntensityVariation");
    keys.Finish();
    PointLightFlickerComponent read(color, duration, durationVariation, intensity, intensityVariation);
    return [read = std::move(read)](Engine::Entity entity) mutable {
        entity.AddComponent<PointLightFlickerComponent>(std::move(read));
        BindScript<PointLightFlickerScript>(entity, "PointLightFlickerComponent");
    };
}

AddBlock ReadWalkingSound(SceneBlockReader& keys)
{
    std::string sound = keys.Required<std::string>("Sound");
    keys.Finish();
    return [sound = std::move(sound)](Engine::Entity entity) mutable {
        entity.AddComponent<WalkingSoundComponent>(std::move(sound));
        BindScript<WalkingSoundScript>(entity, "WalkingSoundComponent");
    };
}

// Health and mana items share ItemScript, which looks at the components on its entity to decide
// what to give, so the blocks need no fields.
AddBlock ReadHealthItem(SceneBlockReader&)
{
    return [](Engine::Entity entity) {
        entity.AddComponent<HealthItemComponent>();
        BindScript<ItemScript>(entity, "HealthItemComponent");
    };
}

AddBlock ReadManaItem(SceneBlockReader&)
{
    return [](Engine::Entity entity) {
        entity.AddComponent<ManaItemComponent>();
        BindScript<ItemScript>(entity, "ManaItemComponent");
    };
}

// Ties a block's key in the file to its reader. Engine::SceneSerializer::GameBlock is another
// type, which pairs the key with a list of key names.
struct GameBlock {
    const char* Key;
    AddBlock (*Read)(SceneBlockReader& keys);
};

// Blocks are read in this order, which is also the order WriteGameComponents writes them in. A new
// block needs an entry here and a branch there.
const GameBlock GameBlocks[] = {
    {"MonsterComponent", ReadMonster},     {"HeroComponent", ReadHero},
    {"PointLightFlickerComponent", ReadFlicker}, {"WalkingSoundComponent", ReadWalkingSound},
    {"HealthItemComponent", ReadHealthItem}, {"ManaItemComponent", ReadManaItem},
};

// The keys the block's reader asks for.
std::vector<std::string> KeysOf(const GameBlock& block)
{
    // A dry run: Required notes each key even when it is absent, and the returned closure is
    // dropped, so no entity is involved. For WalkingSoundComponent the result is the single key
    // Sound, for HeroComponent an empty list.
    SceneBlockReader keys{YAML::Node(YAML::NodeType::Map)};
    try {
        block.Read(keys);
    } catch (const YAML::Exception&) {
        // An empty block lacks every key; what was asked is all that is wanted.
    }
    return keys.Asked();
}

} // namespace

// Expects the emitter to be inside the entity's open map, as it writes key and value pairs without
// opening that map itself.
void WriteGameComponents(YAML::Emitter& out, Engine::Entity entity)
{
    using YAML::BeginMap;
    using YAML::EndMap;
    using YAML::Key;
    using YAML::Value;

    // The names written here must be the ones ReadMonster requires; leaving one out would make the
    // whole block fail on the next load.
    if (const auto* monster = entity.TryGetComponent<MonsterComponent>()) {
        out << Key << "MonsterComponent" << Value << BeginMap;
        out << Key << "LiveSound" << Value << monster->LiveSound;
        out << Key << "DeathSound" << Value << monster->DeathSound;
        out << Key << "Hitpoints" << Value << Engine::Yaml::Shortest(monster->Hitpoints);
        out << Key << "Damage" << Value << Engine::Yaml::Shortest(monster->Damage);
        out << Key << "Speed" << Value << Engine::Yaml::Shortest(monster->Speed);
        out << Key << "ViewRange" << Value << Engine::Yaml::Shortest(monster->ViewRange);
        out << Key << "HitRange" << Value << Engine::Yaml::Shortest(monster->HitRange);
        out << EndMap;
    }
    if (entity.HasComponent<HeroComponent>())
        EmptyBlock(out, "HeroComponent");
    if (const auto* flicker = entity.TryGetComponent<PointLightFlickerComponent>()) {
        out << Key << "PointLightFlickerComponent" << Value << BeginMap;
        out << Key << "Color" << Value << flicker->Color;
        out << Key << "Duration" << Value << Engine::Yaml::Shortest(flicker->Duration);
        out << Key << "DurationVariation" << Value << Engine::Yaml::Shortest(flicker->DurationVariation);
        out << Key << "Intensity" << Value << Engine::Yaml::Shortest(flicker->Intensity);
        out << Key << "IntensityVariation" << Value << Engine::Yaml::Shortest(flicker->IntensityVariation);
        out << EndMap;
    }
    if (const auto* walking = entity.TryGetComponent<WalkingSoundComponent>()) {
        out << Key << "WalkingSoundComponent" << Value << BeginMap;
        out << Key << "Sound" << Value << walking->Sound;
        out << EndMap;
    }
    if (entity.HasComponent<HealthItemComponent>())
        EmptyBlock(out, "HealthItemComponent");
    if (entity.HasComponent<ManaItemComponent>())
        EmptyBlock(out, "ManaItemComponent");
}

void ReadGameComponents(Engine::Entity entity, const YAML::Node& node)
{
    std::string problems;
    YAML::Mark first = YAML::Mark::null_mark();
    for (const GameBlock& block : GameBlocks) {
        const YAML::Node value = node[block.Key];
        if (!value)
            continue;
        try {
            SceneBlockReader keys(value);
            // Reading ends before the closure touches the entity, so a block with a bad key leaves
            // nothing half added.
            block.Read(keys)(entity);
        } catch (const YAML::Exception& error) {
            // The other blocks are still read; this one is left out as a whole.
            if (problems.empty())
                first = error.mark.is_null() ? value.Mark() : error.mark;
            else
                problems += "; ";
            // Two broken blocks a and b, with messages x and y, give "a: x; b: y", reported at the
            // position of the first.
            problems += std::string(block.Key) + ": " + error.msg;
        }
    }
    if (!problems.empty())
        throw YAML::Exception(first, problems);
}

void InstallGameSceneHooks()
{
    // KeysOf runs each reader once, so the lists cannot drift from what the readers ask for.
    std::vector<Engine::SceneSerializer::GameBlock> blocks;
    for (const GameBlock& block : GameBlocks)
        blocks.push_back({block.Key, KeysOf(block)});
    Engine::SceneSerializer::SetGameComponentHooks(WriteGameComponents, ReadGameComponents, std::move(blocks));
}

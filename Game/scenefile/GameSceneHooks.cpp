#include "scenefile/GameSceneHooks.h"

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

void EmptyBlock(YAML::Emitter& out, const char* key)
{
    out << YAML::Key << key << YAML::Value << YAML::Flow << YAML::BeginMap << YAML::EndMap;
}

// The kinematic actor of a monster or hero, of its mesh's collision shape.
void AddKinematicMeshActor(Engine::Entity entity, const Core::TransformComponent& pose)
{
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

void ReadMonster(Engine::Entity entity, const YAML::Node& block)
{
    SceneBlockReader keys(block);
    std::string liveSound = keys.Required<std::string>("LiveSound");
    std::string deathSound = keys.Required<std::string>("DeathSound");
    const float hitpoints = keys.Required<float>("Hitpoints");
    const float damage = keys.Required<float>("Damage");
    const float speed = keys.Required<float>("Speed");
    const float viewRange = keys.Required<float>("ViewRange");
    const float hitRange = keys.Required<float>("HitRange");
    keys.Finish();
    MonsterComponent read(std::move(liveSound), std::move(deathSound), hitpoints, damage, speed, viewRange, hitRange);
    if (entity.HasComponent<Renderer::MeshComponent>())
        AddKinematicMeshActor(entity, Engine::GetWorldTransform(*entity.GetRegistry(), entity.GetEntityId()));
    entity.AddComponent<MonsterComponent>(std::move(read));
    BindScript<MonsterScript>(entity, "MonsterComponent");
}

void ReadHero(Engine::Entity entity, const YAML::Node&)
{
    // A hero always starts fresh, whatever the file held.
    entity.AddComponent<HeroComponent>(100.0f, 100.0f, 0.0f);
    BindScript<HeroScript>(entity, "HeroComponent");
    if (entity.HasComponent<Core::TransformComponent>() && entity.HasComponent<Renderer::MeshComponent>())
        AddKinematicMeshActor(entity, entity.GetComponent<Core::TransformComponent>());
}

void ReadFlicker(Engine::Entity entity, const YAML::Node& block)
{
    SceneBlockReader keys(block);
    const glm::vec3 color = keys.Required<glm::vec3>("Color");
    const float duration = keys.Required<float>("Duration");
    const float durationVariation = keys.Required<float>("DurationVariation");
    const float intensity = keys.Required<float>("Intensity");
    const float intensityVariation = keys.Required<float>("IntensityVariation");
    keys.Finish();
    PointLightFlickerComponent read(color, duration, durationVariation, intensity, intensityVariation);
    entity.AddComponent<PointLightFlickerComponent>(std::move(read));
    BindScript<PointLightFlickerScript>(entity, "PointLightFlickerComponent");
}

void ReadWalkingSound(Engine::Entity entity, const YAML::Node& block)
{
    SceneBlockReader keys(block);
    std::string sound = keys.Required<std::string>("Sound");
    keys.Finish();
    entity.AddComponent<WalkingSoundComponent>(std::move(sound));
    BindScript<WalkingSoundScript>(entity, "WalkingSoundComponent");
}

void ReadHealthItem(Engine::Entity entity, const YAML::Node&)
{
    entity.AddComponent<HealthItemComponent>();
    BindScript<ItemScript>(entity, "HealthItemComponent");
}

void ReadManaItem(Engine::Entity entity, const YAML::Node&)
{
    entity.AddComponent<ManaItemComponent>();
    BindScript<ItemScript>(entity, "ManaItemComponent");
}

struct GameBlock {
    const char* Key;
    void (*Read)(Engine::Entity, const YAML::Node&);
    // What the reader reads inside the block: the scene reader names any
    // other key as passed over (a save would not write it).
    std::vector<std::string> Keys;
};

const GameBlock GameBlocks[] = {
    {"MonsterComponent", ReadMonster,
     {"LiveSound", "DeathSound", "Hitpoints", "Damage", "Speed", "ViewRange", "HitRange"}},
    {"HeroComponent", ReadHero, {}},
    {"PointLightFlickerComponent", ReadFlicker,
     {"Color", "Duration", "DurationVariation", "Intensity", "IntensityVariation"}},
    {"WalkingSoundComponent", ReadWalkingSound, {"Sound"}},
    {"HealthItemComponent", ReadHealthItem, {}},
    {"ManaItemComponent", ReadManaItem, {}},
};

} // namespace

void WriteGameComponents(YAML::Emitter& out, Engine::Entity entity)
{
    using YAML::BeginMap;
    using YAML::EndMap;
    using YAML::Key;
    using YAML::Value;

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
            block.Read(entity, value);
        } catch (const YAML::Exception& error) {
            // The other blocks are still read; this one is left out as a whole.
            if (problems.empty())
                first = error.mark.is_null() ? value.Mark() : error.mark;
            else
                problems += "; ";
            problems += std::string(block.Key) + ": " + error.msg;
        }
    }
    if (!problems.empty())
        throw YAML::Exception(first, problems);
}

void InstallGameSceneHooks()
{
    std::vector<Engine::SceneSerializer::GameBlock> blocks;
    for (const GameBlock& block : GameBlocks)
        blocks.push_back({block.Key, block.Keys});
    Engine::SceneSerializer::SetGameComponentHooks(WriteGameComponents, ReadGameComponents, std::move(blocks));
}

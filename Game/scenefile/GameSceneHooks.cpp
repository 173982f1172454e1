#include "scenefile/GameSceneHooks.h"

#include <cmath>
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

namespace {

void EmptyBlock(YAML::Emitter& out, const char* key)
{
    out << YAML::Key << key << YAML::Value << YAML::Flow << YAML::BeginMap << YAML::EndMap;
}

bool Finite(float value)
{
    return std::isfinite(value);
}

bool Finite(const glm::vec3& value)
{
    return std::isfinite(value.x) && std::isfinite(value.y) && std::isfinite(value.z);
}

bool Finite(const std::string&)
{
    return true;
}

// A key the block must hold, with a value of the right form.
template <typename T>
T Required(const YAML::Node& block, const char* key)
{
    const YAML::Node node = block[key];
    if (!node.IsDefined())
        throw YAML::Exception(block.Mark(), std::string("it has no ") + key);
    T value;
    try {
        value = node.as<T>();
    } catch (const YAML::BadConversion&) {
        throw YAML::Exception(node.Mark(), std::string(key) + " has a value of the wrong form");
    }
    if (!Finite(value))
        throw YAML::Exception(node.Mark(), std::string(key) + " is not a finite number");
    return value;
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
    MonsterComponent read(Required<std::string>(block, "LiveSound"), Required<std::string>(block, "DeathSound"),
                          Required<float>(block, "Hitpoints"), Required<float>(block, "Damage"),
                          Required<float>(block, "Speed"), Required<float>(block, "ViewRange"),
                          Required<float>(block, "HitRange"));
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
    PointLightFlickerComponent read(Required<glm::vec3>(block, "Color"), Required<float>(block, "Duration"),
                                    Required<float>(block, "DurationVariation"), Required<float>(block, "Intensity"),
                                    Required<float>(block, "IntensityVariation"));
    entity.AddComponent<PointLightFlickerComponent>(std::move(read));
    BindScript<PointLightFlickerScript>(entity, "PointLightFlickerComponent");
}

void ReadWalkingSound(Engine::Entity entity, const YAML::Node& block)
{
    entity.AddComponent<WalkingSoundComponent>(Required<std::string>(block, "Sound"));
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
};

constexpr GameBlock GameBlocks[] = {
    {"MonsterComponent", ReadMonster},
    {"HeroComponent", ReadHero},
    {"PointLightFlickerComponent", ReadFlicker},
    {"WalkingSoundComponent", ReadWalkingSound},
    {"HealthItemComponent", ReadHealthItem},
    {"ManaItemComponent", ReadManaItem},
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
    std::vector<std::string> names;
    for (const GameBlock& block : GameBlocks)
        names.emplace_back(block.Key);
    Engine::SceneSerializer::SetGameComponentHooks(WriteGameComponents, ReadGameComponents, std::move(names));
}

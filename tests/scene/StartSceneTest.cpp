// The shipped start scene in a real application: it reads cleanly, names only
// assets the libraries hold, and its game blocks set up a fair game (the
// hero's head, six monsters out of reach, pick-ups one can walk over,
// flickering torches).
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <glm/geometric.hpp>
#include <gtest/gtest.h>
#include <yaml-cpp/yaml.h>

#include "Engine/library/MaterialLibrary.h"
#include "Engine/library/MeshLibrary.h"
#include "Engine/library/SoundLibrary.h"
#include "Engine/library/YamlVectors.h"
#include "Engine/physics/PsCapsuleController.h"
#include "Engine/scene/Components.h"
#include "Engine/scene/Scene.h"
#include "Engine/scene/SceneSerializer.h"
#include "Engine/scene/Transform.h"
#include "support/LogCapture.h"
#include "support/TestApplication.h"

using namespace Engine;
namespace Core = Engine::Component::Core;
namespace Renderer3D = Engine::Component::Renderer;
namespace Phys = Engine::Component::Physics;
namespace Sounds = Engine::Component::Audio;

namespace {

constexpr const char* StartScene = "assets/scenes/test.scene";

// Holds the start scene twice: as live entities in m_Scene, read by the engine, and as plain YAML
// in m_File. The game's own blocks are left unread by the engine, so tests find them in the file
// with FileEntitiesWith and cross over to the live entity with Read.
class StartSceneTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_App = std::make_unique<TestSupport::TestApplication>();
        m_Scene = std::make_shared<Scene>();
        // The capture has to be in place before Deserialize runs, and its warnings are copied out
        // because it ends with SetUp.
        TestSupport::LogCapture log;
        // The engine reads its own blocks here; the game's are named as known
        // with their keys (and left unread) so that only a block or key nobody
        // reads is reported.
        SceneSerializer::SetGameComponentHooks(
            {}, {},
            {{"MonsterComponent", {"LiveSound", "DeathSound", "Hitpoints", "Damage", "Speed", "ViewRange", "HitRange"}},
             {"HeroComponent", {}},
             {"PointLightFlickerComponent",
              {"Color", "Duration", "DurationVariation", "Intensity", "IntensityVariation"}},
             {"WalkingSoundComponent", {"Sound"}},
             {"HealthItemComponent", {}},
             {"ManaItemComponent", {}}});
        m_Complete = SceneSerializer(m_Scene).Deserialize(StartScene);
        // The hooks are set on the class, not on one serializer, so they are emptied again to keep
        // these names out of later tests.
        SceneSerializer::SetGameComponentHooks({}, {});
        m_Warnings = log.Warnings();
        // Comes after the warnings are taken, so anything logged here does not count against
        // reading the file.
        m_Scene->EnableCharacterControllers();
        m_File = YAML::LoadFile(StartScene);
    }
    void TearDown() override
    {
        m_Scene.reset();
        m_App.reset();
    }

    // The file's entity maps that hold the key.
    std::vector<YAML::Node> FileEntitiesWith(const char* key) const
    {
        std::vector<YAML::Node> found;
        // Access is const here, so asking an entity for a key it lacks gives an undefined node,
        // which tests false, and does not change the file's tree.
        for (const YAML::Node& entity : m_File["Entities"]) {
            if (entity[key])
                found.push_back(entity);
        }
        return found;
    }

    // The scene's entity read from a file entity.
    Entity Read(const YAML::Node& fileEntity) const
    {
        // The number under "Entity" is the entity's stored ID, not its EntityId in the registry,
        // so the match is a search over all live entities. If none matches, the test is marked as
        // failed but goes on with an empty Entity; ASSERT macros cannot be used in a function that
        // returns a value.
        const auto id = fileEntity["Entity"].as<std::uint64_t>();
        for (EntityId entity : m_Scene->GetRegistry().Entities()) {
            if (m_Scene->GetEntity(entity).GetID() == id)
                return m_Scene->GetEntity(entity);
        }
        ADD_FAILURE() << "entity " << id << " was not read";
        return {};
    }

    // With several players in the file the check fails but the first is still returned; with none
    // the result is an empty Entity, so callers assert on it before reading components.
    Entity Player() const
    {
        const auto players = FileEntitiesWith("CharacterControllerComponent");
        EXPECT_EQ(players.size(), 1u);
        return players.empty() ? Entity() : Read(players.front());
    }

    glm::vec3 WorldPosition(Entity entity) const
    {
        return GetWorldPosition(m_Scene->GetRegistry(), entity.GetEntityId());
    }

    // Adds every absent asset to missing instead of stopping at the first, for example "mesh A
    // sound B ", so one failure names them all. The result is taken from missing itself, so the
    // caller must pass an empty string for each entity. Blocks the entity does not have are
    // skipped.
    static bool InLibraries(const YAML::Node& fileEntity, std::string& missing)
    {
        auto check = [&missing](bool found, const std::string& what) {
            if (!found)
                missing += what + " ";
        };
        if (const YAML::Node mesh = fileEntity["MeshComponent"])
            check(MeshLibrary::s_Meshes.count(mesh["Mesh"].as<std::string>()) > 0, "mesh " + mesh["Mesh"].as<std::string>());
        if (const YAML::Node materials = fileEntity["MaterialComponent"]) {
            for (const YAML::Node& name : materials["Materials"])
                check(MaterialLibrary::s_Materials.count(name.as<std::string>()) > 0, "material " + name.as<std::string>());
        }
        // A missing block is fine, but a block without the key makes as<std::string>() throw,
        // which fails the test.
        auto sound = [&](const YAML::Node& block, const char* key) {
            if (block)
                check(SoundLibrary::s_Sounds.count(block[key].as<std::string>()) > 0, "sound " + block[key].as<std::string>());
        };
        sound(fileEntity["Sound3DComponent"], "SoundSource");
        sound(fileEntity["WalkingSoundComponent"], "Sound");
        sound(fileEntity["MonsterComponent"], "LiveSound");
        sound(fileEntity["MonsterComponent"], "DeathSound");
        return missing.empty();
    }

    // Declared before the scene, so that even without TearDown the application is destroyed after
    // it.
    std::unique_ptr<TestSupport::TestApplication> m_App;
    std::shared_ptr<Scene> m_Scene;
    bool m_Complete = false;
    std::vector<std::string> m_Warnings;
    YAML::Node m_File;
};

} // namespace

TEST_F(StartSceneTest, ReadsCompletelyWithoutAWarningAndNamesOnlyAssetsTheLibrariesHold)
{
    EXPECT_TRUE(m_Complete);
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(m_Warnings.empty()) << m_Warnings.front();
    int entities = 0;
    for (const YAML::Node& entity : m_File["Entities"]) {
        std::string missing;
        EXPECT_TRUE(InLibraries(entity, missing)) << "entity " << entity["Entity"].as<std::string>() << ": " << missing;
        ++entities;
    }
    // Equal counts mean that no entity of the file was dropped and none was added while reading.
    EXPECT_EQ(static_cast<int>(m_Scene->GetRegistry().Alive()), entities);
}

TEST_F(StartSceneTest, TheHeroIsThePlayersHeadAndTheBodyWalksWithFootsteps)
{
    const auto heroes = FileEntitiesWith("HeroComponent");
    ASSERT_EQ(heroes.size(), 1u);
    const Entity hero = Read(heroes.front());
    const Entity player = Player();
    // Both are needed below: GetComponent must not be called on an empty Entity.
    ASSERT_TRUE(hero && player);
    // The mouse turns the controller's head, so the hero's shots go where the player looks.
    EXPECT_EQ(hero.GetEntityId(), player.GetComponent<Phys::CharacterControllerComponent>().Head);
    // Other tests here take the main camera as the hero's position, which rests on this equality.
    EXPECT_EQ(hero.GetEntityId(), m_Scene->GetMainCamera());
    EXPECT_FALSE(heroes.front()["MeshComponent"]) << "a hero with a mesh would get a physics body in its own way";

    const auto walkers = FileEntitiesWith("WalkingSoundComponent");
    ASSERT_EQ(walkers.size(), 1u);
    EXPECT_EQ(Read(walkers.front()), player);
    EXPECT_EQ(walkers.front()["WalkingSoundComponent"]["Sound"].as<std::string>(), "Footsteps");
}

TEST_F(StartSceneTest, SixMonstersStandOnTheArenaFloorOutOfSightOfTheStart)
{
    const glm::vec3 start = WorldPosition(m_Scene->GetEntity(m_Scene->GetMainCamera()));
    const auto& arena = MeshLibrary::s_Meshes.at("Arena")->GetPositions();
    // The box starts inside out, so the first vertex replaces both corners. Vertices are used as
    // they stand, which takes the arena to be placed without an offset, turn or scale.
    glm::vec3 low(1e9f), high(-1e9f);
    for (const glm::vec3& p : arena) {
        low = glm::min(low, p);
        high = glm::max(high, p);
    }
    // The lowest vertex of the monster mesh, relative to its origin. If it were -0.9, a monster
    // would have to be placed at y = 0.9, give or take 0.1, to have its feet on the floor.
    const float monsterFeet = [] {
        float lowest = 1e9f;
        for (const glm::vec3& p : MeshLibrary::s_Meshes.at("Monster")->GetPositions())
            lowest = std::fmin(lowest, p.y);
        return lowest;
    }();

    const auto monsters = FileEntitiesWith("MonsterComponent");
    ASSERT_EQ(monsters.size(), 6u);
    std::vector<glm::vec3> placed;
    for (const YAML::Node& file : monsters) {
        const Entity monster = Read(file);
        SCOPED_TRACE(file["TagComponent"]["Tag"].as<std::string>());
        const YAML::Node stats = file["MonsterComponent"];
        for (const char* key : {"LiveSound", "DeathSound", "Hitpoints", "Damage", "Speed", "ViewRange", "HitRange"})
            EXPECT_TRUE(stats[key]) << key;
        EXPECT_GT(stats["Hitpoints"].as<float>(), 0.0f);
        EXPECT_GT(stats["Speed"].as<float>(), 0.0f);
        EXPECT_EQ(monster.GetComponent<Renderer3D::MeshComponent>().Mesh, "Monster");
        EXPECT_TRUE(monster.HasComponent<Renderer3D::MaterialComponent>());
        const auto& sound = monster.GetComponent<Sounds::Sound3DComponent>();
        EXPECT_TRUE(sound.Loop);
        EXPECT_TRUE(sound.Paused) << "the monster script starts it when the hero comes into view";

        const glm::vec3 at = WorldPosition(monster);
        const float distance = glm::length(at - start);
        EXPECT_GE(distance, 25.0f);
        EXPECT_LE(distance, 40.0f);
        // The margin of 2 comes on top of the fixed range above: a monster 25 units away may have
        // a view range of just under 23.
        EXPECT_GT(distance, stats["ViewRange"].as<float>() + 2.0f) << "no chase before the player moves";
        // Keeps each monster at least one unit inside the arena's outer bounds in x and z; the
        // bounds say nothing about walls within.
        EXPECT_GT(at.x, low.x + 1.0f);
        EXPECT_LT(at.x, high.x - 1.0f);
        EXPECT_GT(at.z, low.z + 1.0f);
        EXPECT_LT(at.z, high.z - 1.0f);
        EXPECT_NEAR(at.y + monsterFeet, 0.0f, 0.1f) << "its feet on the floor";
        // Each monster is compared with those placed before it, so every pair is checked once: 15
        // pairs for six monsters.
        for (const glm::vec3& other : placed)
            EXPECT_GT(glm::length(at - other), 5.0f) << "apart from the others";
        placed.push_back(at);
    }
}

TEST_F(StartSceneTest, AHeroStandingOnEachPickUpIsCloseEnoughAndAboveIt)
{
    const auto health = FileEntitiesWith("HealthItemComponent");
    const auto mana = FileEntitiesWith("ManaItemComponent");
    EXPECT_EQ(health.size(), 2u);
    EXPECT_EQ(mana.size(), 2u);
    std::vector<YAML::Node> items = health;
    items.insert(items.end(), mana.begin(), mana.end());

    const Entity player = Player();
    ASSERT_TRUE(player);
    // The physics controller is moved directly, since writing the entity's transform would not be
    // the same as placing the body. It must exist before the loop uses it.
    const auto controller = player.GetComponent<Phys::CharacterControllerComponent>().Controller;
    ASSERT_TRUE(controller);
    const Entity hero = m_Scene->GetEntity(m_Scene->GetMainCamera());
    for (const YAML::Node& file : items) {
        const Entity item = Read(file);
        SCOPED_TRACE(file["TagComponent"]["Tag"].as<std::string>());
        EXPECT_TRUE(item.HasComponent<Renderer3D::MeshComponent>());
        EXPECT_TRUE(item.HasComponent<Renderer3D::MaterialComponent>());
        const glm::vec3 at = WorldPosition(item);

        // Dropped just above the item, the player lands on whatever it lies on.
        controller->SetPosition({at.x, at.y + 2.0, at.z});
        // 90 frames of 0.017 s give about 1.5 s of game time, in which the player falls and comes
        // to rest. The same player is used for each item in turn, so it has to settle before the
        // head is measured.
        for (int i = 0; i < 90; ++i)
            m_Scene->OnUpdate(0.017f);
        const glm::vec3 head = WorldPosition(hero);
        // A head that drifted sideways would mean that the player slid off or was pushed away from
        // the item.
        EXPECT_NEAR(head.x, at.x, 0.05f);
        EXPECT_NEAR(head.z, at.z, 0.05f);
        EXPECT_GT(head.y, at.y) << "the hero's origin above the item's";
        // The limit is 1.6 in three dimensions, not just in height: a head 1.5 above the item and
        // 0.05 off in both x and z is about 1.502 away and passes.
        EXPECT_LT(glm::length(head - at), 1.9f - 0.3f) << "within the pick-up distance, with room to spare";
    }
}

TEST_F(StartSceneTest, EveryTorchFlickersInItsOwnColourAndLeavesLightsForTheBalls)
{
    // Counted in the live scene, while the flicker blocks below are counted in the file, so a
    // light the engine failed to read shows up as a mismatch.
    int lights = 0;
    m_Scene->GetRegistry().ViewOf<Renderer3D::PointLightComponent>().Each([&lights](EntityId) { ++lights; });
    // The lit shader takes five point lights; the hero's two balls bring one each.
    EXPECT_LE(lights, 3);
    // Without a light, the count comparison and the loop below would pass with nothing checked.
    EXPECT_GE(lights, 1);

    const auto flickering = FileEntitiesWith("PointLightFlickerComponent");
    EXPECT_EQ(static_cast<int>(flickering.size()), lights) << "every torch light flickers";
    for (const YAML::Node& file : flickering) {
        SCOPED_TRACE(file["Entity"].as<std::string>());
        const YAML::Node flicker = file["PointLightFlickerComponent"];
        for (const char* key : {"Color", "Duration", "DurationVariation", "Intensity", "IntensityVariation"})
            EXPECT_TRUE(flicker[key]) << key;
        // Together with the equal counts this pairs them off: each flicker block sits on an entity
        // with a point light, so no light is left without one.
        ASSERT_TRUE(file["PointLightComponent"]);
        const glm::vec3 light = file["PointLightComponent"]["Color"].as<glm::vec3>();
        const glm::vec3 base = flicker["Color"].as<glm::vec3>();
        // The comparison is exact, so both blocks must give the same colour in the file, not
        // merely a similar one.
        EXPECT_EQ(base, light);
    }
}

// A newcomer tries the ramp, the steps and the low beam first: walking there
// from the start, using it and coming back wakes at most one monster. Each
// route runs from the start to where the player takes the structure and on to
// its far end (the ramp's and the steps' platforms, the far side of the beam);
// the places are the arena's, as the asset generator builds it.
TEST_F(StartSceneTest, WalkingToTheRampTheStepsOrTheBeamAndUsingItWakesAtMostOneMonster)
{
    // A route is two straight legs, start to Foot and Foot to FarEnd. Of Low and High only x and z
    // are read; the vertical place of the structure comes from Height.
    struct Route {
        const char* Name;
        glm::vec3 Foot, FarEnd;  // where the hero's head passes (1.2 above the standing capsule's centre)
        glm::vec3 Low, High;     // the structure's footprint, for the check against the arena's mesh
        float Height;            // its top (the beam: its underside)
    };
    // Head heights are 2.0 above whatever is stood on: 1.2 + 2.0 = 3.2 on the ramp's platform and
    // 0.84 + 2.0 = 2.84 on the steps'. The beam is passed underneath, so its route stays at the
    // floor's 2.0 throughout. Each Foot lies half a unit outside the footprint, as z = 2.5 against
    // the ramp's edge at 2.0.
    const Route routes[] = {
        {"the ramp", {5.5f, 2.0f, 2.5f}, {5.5f, 3.2f, -8.0f}, {4.0f, 0.0f, -8.0f}, {7.0f, 0.0f, 2.0f}, 1.2f},
        {"the steps", {-5.5f, 2.0f, 1.5f}, {-5.5f, 2.84f, -5.4f}, {-7.0f, 0.0f, -5.4f}, {-4.0f, 0.0f, 1.0f}, 0.84f},
        {"the beam", {0.0f, 2.0f, -4.5f}, {0.0f, 2.0f, -6.5f}, {-1.5f, 0.0f, -6.0f}, {1.5f, 0.0f, -5.0f}, 1.6f},
    };
    const auto& arena = MeshLibrary::s_Meshes.at("Arena")->GetPositions();
    const glm::vec3 start = WorldPosition(m_Scene->GetEntity(m_Scene->GetMainCamera()));
    const auto monsters = FileEntitiesWith("MonsterComponent");
    ASSERT_EQ(monsters.size(), 6u);

    for (const Route& route : routes) {
        SCOPED_TRACE(route.Name);
        // Counts mesh vertices at the structure's height within its footprint, with a slack of
        // 0.001 for rounding. Moving or resizing a structure in the arena makes this fail, so the
        // route cannot quietly go on describing a place that is no longer there.
        const auto corners = std::count_if(arena.begin(), arena.end(), [&route](const glm::vec3& p) {
            return std::fabs(p.y - route.Height) < 1e-3f && p.x >= route.Low.x - 1e-3f && p.x <= route.High.x + 1e-3f &&
                   p.z >= route.Low.z - 1e-3f && p.z <= route.High.z + 1e-3f;
        });
        ASSERT_GE(corners, 4) << "the arena has no such structure there: the routes follow the arena";

        std::vector<std::string> woken;
        for (const YAML::Node& file : monsters) {
            // Monsters are taken at their starting places, and the scene is not stepped, so this
            // is pure geometry: neither walls nor a monster's own movement count.
            const glm::vec3 at = WorldPosition(Read(file));
            const float viewRange = file["MonsterComponent"]["ViewRange"].as<float>();
            // Starts far above any real distance, so the first sample replaces it.
            float nearest = 1e9f;
            // Each leg is sampled at 41 points, both ends included. On the ramp's second leg,
            // about 10.6 long, that is one every 0.26 units. The walk back follows the same line
            // and would add no nearer point.
            for (const auto& [from, to] : {std::pair(start, route.Foot), std::pair(route.Foot, route.FarEnd)})
                for (int i = 0; i <= 40; ++i)
                    nearest = std::fmin(nearest, glm::length(at - glm::mix(from, to, i / 40.0f)));
            // Being exactly at the view range does not count as waking. The entry keeps the
            // monster's tag and nearest distance for the failure message.
            if (nearest < viewRange)
                woken.push_back(file["TagComponent"]["Tag"].as<std::string>() + " at " + std::to_string(nearest));
        }
        EXPECT_LE(woken.size(), 1u) << ::testing::PrintToString(woken);
    }
}

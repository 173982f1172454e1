// The game's blocks in scene files: the written text, reading it back into a
// fresh scene with scripts and actors, and broken or doubled blocks.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Engine/physics/PsRigidActor.h"
#include "Engine/scene/Components.h"
#include "Engine/scene/SceneSerializer.h"
#include "GameWorld.h"
#include "components/GameComponents.h"
#include "scenefile/GameSceneHooks.h"
#include "scripts/HeroScript.h"
#include "scripts/ItemScript.h"
#include "scripts/MonsterScript.h"
#include "scripts/PointLightFlickerScript.h"
#include "scripts/ScriptBinding.h"
#include "scripts/WalkingSoundScript.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

using namespace Engine;
using namespace Engine::Component;
using GameTest::GameWorldTest;

namespace {

// Gives null both when the entity has no script component and when its script is of another class,
// so a non-null result proves that the right script was attached. The pointer is borrowed from the
// component.
template <typename S>
S* ScriptOn(Entity entity)
{
    const auto* script = entity.TryGetComponent<Core::NativeScriptComponent>();
    return script ? dynamic_cast<S*>(script->Instance) : nullptr;
}

// Returns the first entity with this tag in the registry's order, or an empty Entity when there is
// none; the tests therefore give the entities they look up different tags. Entities without a tag
// component are skipped.
Entity Named(Scene& scene, const std::string& tag)
{
    for (EntityId id : scene.GetRegistry().Entities()) {
        const auto* name = scene.GetRegistry().TryGet<Core::TagComponent>(id);
        if (name && name->Tag == tag)
            return scene.GetEntity(id);
    }
    return {};
}

} // namespace

// Fixture for writing and reading scene files. The hooks are installed after the base has set
// itself up and before a test reads anything. ReadBack swaps m_Scene for a new scene, so entities
// and component references taken before it belong to the old one and have to be fetched again with
// Named.
class GameSceneFileTest : public GameWorldTest {
protected:
    void SetUp() override
    {
        GameWorldTest::SetUp();
        InstallGameSceneHooks();
    }

    // Reads the text as a file into a fresh scene.
    bool ReadBack(const std::string& text)
    {
        m_Scene = std::make_shared<Scene>();
        const auto path = m_Dir.Write("read.scene", text);
        // Remembered for the tests that build the expected messages, which quote this path; it is
        // empty until the first ReadBack.
        m_Path = path.string();
        return SceneSerializer(m_Scene).Deserialize(m_Path);
    }

    TestSupport::TempDir m_Dir;
    std::string m_Path;
};

// Goes from components to text, from the text into a new scene, and from there to text again. The
// values of each block differ from one another, so two swapped fields would show, and they are
// exact in binary, so they can be compared without a tolerance.
TEST_F(GameSceneFileTest, EveryGameBlockIsWrittenAndReadBackWithItsScriptAndActor)
{
    Entity monster = m_Scene->CreateEntity("Monster");
    monster.AddComponent<Renderer::MeshComponent>(std::string("Cube"));
    monster.AddComponent<MonsterComponent>("MonsterLive", "MonsterDeath", 64.5f, 15.0f, 2.5f, 122.0f, 3.25f);
    Entity hero = m_Scene->CreateEntity("Hero");
    // Values unlike the defaults on purpose: the block must still be written as {} and the hero
    // read back with 100, 100 and 0.
    hero.AddComponent<HeroComponent>(40.0f, 12.0f, 3.0f);
    Entity torch = m_Scene->CreateEntity("Torch");
    torch.AddComponent<PointLightFlickerComponent>(glm::vec3(1.0f, 0.5f, 0.25f), 0.75f, 0.5f, 1.5f, 0.125f);
    // Not zero, so that a remainder of the running period would be noticed in the text or after
    // reading.
    torch.GetComponent<PointLightFlickerComponent>().TimeLeft = 0.3f;
    Entity walker = m_Scene->CreateEntity("Walker");
    walker.AddComponent<WalkingSoundComponent>(std::string("Footsteps"));
    Entity potion = m_Scene->CreateEntity("Potion");
    potion.AddComponent<HealthItemComponent>();
    potion.AddComponent<ManaItemComponent>();

    const std::string text = SceneSerializer(m_Scene).SerializeToText();
    // Pieces of the text, searched for one by one, which leaves the other blocks of an entity
    // open. The leading indent and the final line break are part of each piece: "HitRange: 3.25"
    // followed by more digits would not match.
    const char* golden[] = {
        "    MonsterComponent:\n      LiveSound: MonsterLive\n      DeathSound: MonsterDeath\n"
        "      Hitpoints: 64.5\n      Damage: 15\n      Speed: 2.5\n      ViewRange: 122\n      HitRange: 3.25\n",
        "    HeroComponent: {}\n",
        "    PointLightFlickerComponent:\n      Color: [1, 0.5, 0.25]\n      Duration: 0.75\n"
        "      DurationVariation: 0.5\n      Intensity: 1.5\n      IntensityVariation: 0.125\n",
        "    WalkingSoundComponent:\n      Sound: Footsteps\n",
        "    HealthItemComponent: {}\n    ManaItemComponent: {}\n",
    };
    for (const char* block : golden)
        EXPECT_NE(text.find(block), std::string::npos) << block << "\nin\n" << text;
    EXPECT_EQ(text.find("TimeLeft"), std::string::npos);

    ASSERT_TRUE(ReadBack(text));
    // The variable still named an entity of the scene that was written; from here on it is the one
    // that was read.
    monster = Named(*m_Scene, "Monster");
    const auto& readMonster = monster.GetComponent<MonsterComponent>();
    EXPECT_EQ(readMonster.LiveSound, "MonsterLive");
    EXPECT_EQ(readMonster.DeathSound, "MonsterDeath");
    EXPECT_EQ(readMonster.Hitpoints, 64.5f);
    EXPECT_EQ(readMonster.Damage, 15.0f);
    EXPECT_EQ(readMonster.Speed, 2.5f);
    EXPECT_EQ(readMonster.ViewRange, 122.0f);
    EXPECT_EQ(readMonster.HitRange, 3.25f);
    EXPECT_NE(ScriptOn<MonsterScript>(monster), nullptr);
    // The monster was given a mesh and so has an actor after reading, unlike the hero further
    // down.
    EXPECT_TRUE(monster.GetComponent<Component::Physics::RigidDynamicComponent>().Actor);

    hero = Named(*m_Scene, "Hero");
    const auto& readHero = hero.GetComponent<HeroComponent>();
    EXPECT_EQ(readHero.Hitpoints, 100.0f);
    EXPECT_EQ(readHero.Mana, 100.0f);
    EXPECT_EQ(readHero.LockedMana, 0.0f);
    ASSERT_NE(ScriptOn<HeroScript>(hero), nullptr);
    // The hand effect is made while the file is read; no step has run yet.
    EXPECT_TRUE(ScriptOn<HeroScript>(hero)->GetHandParticles().IsValid());
    EXPECT_FALSE(hero.HasComponent<Component::Physics::RigidDynamicComponent>()); // no mesh, no actor

    torch = Named(*m_Scene, "Torch");
    const auto& flicker = torch.GetComponent<PointLightFlickerComponent>();
    EXPECT_EQ(flicker.Color, glm::vec3(1.0f, 0.5f, 0.25f));
    EXPECT_EQ(flicker.Duration, 0.75f);
    EXPECT_EQ(flicker.DurationVariation, 0.5f);
    EXPECT_EQ(flicker.Intensity, 1.5f);
    EXPECT_EQ(flicker.IntensityVariation, 0.125f);
    EXPECT_EQ(flicker.TimeLeft, 0.0f);
    EXPECT_NE(ScriptOn<PointLightFlickerScript>(torch), nullptr);

    walker = Named(*m_Scene, "Walker");
    EXPECT_EQ(walker.GetComponent<WalkingSoundComponent>().Sound, "Footsteps");
    EXPECT_NE(ScriptOn<WalkingSoundScript>(walker), nullptr);

    potion = Named(*m_Scene, "Potion");
    EXPECT_TRUE(potion.HasComponent<HealthItemComponent>());
    EXPECT_TRUE(potion.HasComponent<ManaItemComponent>());
    EXPECT_NE(ScriptOn<ItemScript>(potion), nullptr);

    // Written again, every block comes out the same.
    const std::string again = SceneSerializer(m_Scene).SerializeToText();
    for (const char* block : golden)
        EXPECT_NE(again.find(block), std::string::npos) << block << "\nin\n" << again;
}

// Both children hang under a group at x = 10. The monster's actor must start at the sum of the two
// places, the hero's at the hero's local place, and later steps bring the hero's body to its world
// place.
TEST_F(GameSceneFileTest, AChildMonsterGetsItsActorAtItsWorldPlaceAndAChildHeroAtItsOwn)
{
    // The group has no rotation and a scale of 1, so a child's world place is simply its own
    // translation plus 10 in x.
    const std::string text = "Scene: Untitled\nEntities:\n"
                             "  - Entity: 1\n    TagComponent: {Tag: Group}\n"
                             "    TransformComponent: {Translation: [10, 0, 0], Rotation: [0, 0, 0], Scale: [1, 1, 1]}\n"
                             "  - Entity: 2\n    TagComponent: {Tag: Monster}\n    ParentComponent: {Parent: 1}\n"
                             "    TransformComponent: {Translation: [1, 0, 0], Rotation: [0, 0, 0], Scale: [1, 1, 1]}\n"
                             "    MeshComponent: {Mesh: Cube}\n"
                             "    MonsterComponent: {LiveSound: '', DeathSound: '', Hitpoints: 100, Damage: 20, "
                             "Speed: 2, ViewRange: 22, HitRange: 3}\n"
                             "  - Entity: 3\n    TagComponent: {Tag: Hero}\n    ParentComponent: {Parent: 1}\n"
                             "    TransformComponent: {Translation: [0, 0, 5], Rotation: [0, 0, 0], Scale: [1, 1, 1]}\n"
                             "    MeshComponent: {Mesh: Cube}\n    HeroComponent: {}\n";
    ASSERT_TRUE(ReadBack(text));
    const auto monster = Named(*m_Scene, "Monster").GetComponent<Component::Physics::RigidDynamicComponent>().Actor;
    // 10 from the group plus 1 of its own gives 11.
    EXPECT_EQ(monster->GetGlobalPose().Position, glm::vec3(11.0f, 0.0f, 0.0f));
    Entity hero = Named(*m_Scene, "Hero");
    const auto body = hero.GetComponent<Component::Physics::RigidDynamicComponent>().Actor;
    // Without the group's 10 in x, since no step has run yet.
    EXPECT_EQ(body->GetGlobalPose().Position, glm::vec3(0.0f, 0.0f, 5.0f));
    EXPECT_EQ(hero.GetComponent<HeroComponent>().Hitpoints, 100.0f);

    // The hero's body follows the hero: its mouse look is not undone.
    auto& transform = hero.GetComponent<Core::TransformComponent>();
    // Stands in for the mouse look by turning the hero directly.
    transform.Rotation.y = 2.5f;
    Step();
    // If the body wrote its pose back into the hero, the turn would be lost here, and the local
    // translation below would be replaced by the body's place.
    EXPECT_EQ(transform.Rotation.y, 2.5f);
    EXPECT_EQ(transform.Translation, glm::vec3(0.0f, 0.0f, 5.0f));
    Step();
    // After the second step the body has caught up with the hero: x is 10 from the group plus 0 of
    // its own. The pose comes out of the simulation, hence the tolerance.
    EXPECT_NEAR(body->GetGlobalPose().Position.x, 10.0f, 1e-4f);
    // glm::angle gives the size of a turn without its axis.
    EXPECT_NEAR(glm::angle(body->GetGlobalPose().Rotation), 2.5f, 1e-4f);
}

TEST_F(GameSceneFileTest, BrokenGameBlocksAreReportedAndTheRestIsRead)
{
    // Entity 7 has two broken blocks, a monster without Speed and a color of two values, followed
    // by a sound block that is in order. Entity 8 after it shows that reading goes on past the
    // broken entity.
    const std::string text = "Scene: Untitled\nEntities:\n"
                             "  - Entity: 7\n    TagComponent: {Tag: Broken}\n"
                             "    MonsterComponent: {LiveSound: '', DeathSound: '', Hitpoints: 100, Damage: 20, "
                             "ViewRange: 22, HitRange: 3}\n"
                             "    PointLightFlickerComponent: {Color: [1, 1], Duration: 1, DurationVariation: 1, "
                             "Intensity: 1, IntensityVariation: 1}\n"
                             "    WalkingSoundComponent: {Sound: Footsteps}\n"
                             "  - Entity: 8\n    TagComponent: {Tag: Item}\n    HealthItemComponent: {}\n";
    TestSupport::LogCapture log;
    EXPECT_FALSE(ReadBack(text));
    EXPECT_EQ(log.Count("Scene file " + m_Path + ": line 5: entity 7: "), 1) << log.Text();
    EXPECT_EQ(log.Count("MonsterComponent: it has no Speed"), 1) << log.Text();
    EXPECT_EQ(log.Count("PointLightFlickerComponent: Color has a value of the wrong form"), 1) << log.Text();
    Entity broken = Named(*m_Scene, "Broken");
    // A broken block must leave no component behind, not even one filled in part.
    EXPECT_FALSE(broken.HasComponent<MonsterComponent>());
    EXPECT_FALSE(broken.HasComponent<PointLightFlickerComponent>());
    EXPECT_NE(ScriptOn<WalkingSoundScript>(broken), nullptr);
    EXPECT_NE(ScriptOn<ItemScript>(Named(*m_Scene, "Item")), nullptr);
}

TEST_F(GameSceneFileTest, ASecondScriptedBlockKeepsTheFirstScriptWithAWarning)
{
    // Both blocks want a script, but an entity holds one: the monster's stays, and the sound's is
    // refused with a warning.
    const std::string text = "Scene: Untitled\nEntities:\n"
                             "  - Entity: 4\n    TagComponent: {Tag: Both}\n"
                             "    MonsterComponent: {LiveSound: '', DeathSound: '', Hitpoints: 100, Damage: 20, "
                             "Speed: 2, ViewRange: 22, HitRange: 3}\n"
                             "    WalkingSoundComponent: {Sound: Footsteps}\n";
    TestSupport::LogCapture log;
    // Unlike a broken block, the refused script does not make the read fail.
    EXPECT_TRUE(ReadBack(text));
    Entity both = Named(*m_Scene, "Both");
    EXPECT_NE(ScriptOn<MonsterScript>(both), nullptr);
    // The component itself is kept with its data; what it lacks is the script.
    EXPECT_TRUE(both.HasComponent<WalkingSoundComponent>());
    EXPECT_EQ(log.Count("Entity{Tag:Both,ID:4} already has a script"), 1) << log.Text();
    EXPECT_EQ(log.Count("WalkingSoundComponent"), 1) << log.Text();
}

// Saves in the middle of play and reads the result. What play has changed on the file's entities
// must survive, while entities made by scripts must not be in the text.
TEST_F(GameSceneFileTest, ASceneWrittenDuringPlayComesBackWithoutItsRunTimeEntities)
{
    // The monster stands 40 units from the origin, beyond its view range of 22, and has a speed of
    // 0.
    const std::string text = "Scene: Untitled\nEntities:\n"
                             "  - Entity: 1\n    TagComponent: {Tag: Hero}\n    HeroComponent: {}\n"
                             "  - Entity: 2\n    TagComponent: {Tag: Monster}\n"
                             "    TransformComponent: {Translation: [0, 0, -40], Rotation: [0, 0, 0], Scale: [1, 1, 1]}\n"
                             "    MeshComponent: {Mesh: Cube}\n"
                             "    MonsterComponent: {LiveSound: '', DeathSound: '', Hitpoints: 100, Damage: 20, "
                             "Speed: 0, ViewRange: 22, HitRange: 3}\n"
                             "  - Entity: 3\n    TagComponent: {Tag: Torch}\n"
                             "    PointLightComponent: {Color: [1, 1, 1], Constant: 1, Linear: 0.4, Quadratic: 0.1}\n"
                             "    PointLightFlickerComponent: {Color: [1, 0.5, 0], Duration: 1, DurationVariation: 1, "
                             "Intensity: 1.2, IntensityVariation: 0.2}\n";
    ASSERT_TRUE(ReadBack(text));
    const std::size_t fileEntities = 3;
    EXPECT_GT(m_Scene->GetRegistry().Alive(), fileEntities); // the hand effect
    PressButton(0);
    Step(10); // a Fire ball charging in the hand
    // Set directly instead of by a hit, so that the saved value is known and differs from the 100
    // in the file.
    Named(*m_Scene, "Monster").GetComponent<MonsterComponent>().Hitpoints = 76.0f;
    Step();

    const std::string played = SceneSerializer(m_Scene).SerializeToText();
    // The ball in the hand and the particle effects exist at this moment, so their absence comes
    // from the writer leaving them out.
    EXPECT_EQ(played.find("MagicBall"), std::string::npos);
    EXPECT_EQ(played.find("ParticleSystem"), std::string::npos);
    ASSERT_TRUE(ReadBack(played));
    EXPECT_EQ(Named(*m_Scene, "Monster").GetComponent<MonsterComponent>().Hitpoints, 76.0f);
    EXPECT_EQ(Named(*m_Scene, "Torch").GetComponent<PointLightFlickerComponent>().Color, glm::vec3(1.0f, 0.5f, 0.0f));
    // The hero starts afresh, whatever the charging ball has done to its mana.
    EXPECT_EQ(Named(*m_Scene, "Hero").GetComponent<HeroComponent>().Mana, 100.0f);
    // Three from the file and the new hero's hand effect.
    EXPECT_EQ(m_Scene->GetRegistry().Alive(), fileEntities + 1);
}

TEST_F(GameSceneFileTest, AHeroIsReadFreshAndAFlickerWithoutItsRunTimeState)
{
    // Values in the block are passed over, each named: a save writes none.
    const struct {
        const char* What;
        const char* Block;
        std::vector<std::string> Named; // the keys passed over, with their lines
    } heroBlocks[] = {
        {"empty", "{}", {}},
        {"with values", "{Hitpoints: 3, Mana: 7, LockedMana: 9}",
         {"5: entity 1: HeroComponent: Hitpoints", "5: entity 1: HeroComponent: Mana",
          "5: entity 1: HeroComponent: LockedMana"}},
        {"a block map", "\n      Hitpoints: 40\n      Mana: 12",
         {"6: entity 1: HeroComponent: Hitpoints", "7: entity 1: HeroComponent: Mana"}},
    };
    for (const auto& row : heroBlocks) {
        SCOPED_TRACE(row.What);
        TestSupport::LogCapture log;
        // The read counts as complete just for the row that has no keys to pass over.
        EXPECT_EQ(ReadBack(std::string("Scene: Untitled\nEntities:\n  - Entity: 1\n    TagComponent: {Tag: Hero}\n"
                                       "    HeroComponent: ") +
                           row.Block + "\n"),
                  row.Named.empty());
        // Put together after the read because it needs m_Path. The lists are compared in order, so
        // the warnings must come in the order of the keys.
        std::vector<std::string> named;
        for (const std::string& key : row.Named)
            named.push_back("Scene file " + m_Path + ": line " + key +
                            " is not a key this reader knows; it is ignored");
        EXPECT_EQ(log.Warnings(), named);
        const auto& hero = Named(*m_Scene, "Hero").GetComponent<HeroComponent>();
        EXPECT_EQ(hero.Hitpoints, 100.0f);
        EXPECT_EQ(hero.Mana, 100.0f);
        EXPECT_EQ(hero.LockedMana, 0.0f);
    }

    // A flicker in the middle of a period is written without it and read
    // back at the start of a new one.
    m_Scene = std::make_shared<Scene>();
    Entity torch = m_Scene->CreateEntity("Torch");
    auto& running =
        torch.AddComponent<PointLightFlickerComponent>(glm::vec3(1.0f, 0.5f, 0.25f), 0.75f, 0.5f, 1.5f, 0.125f);
    // Both run-time fields get values other than zero; otherwise the zeros expected after reading
    // would prove nothing.
    running.TimeLeft = 0.3f;
    running.IntensityDelta = {0.1f, -0.2f, 0.3f};
    // The text is made from the old scene before ReadBack replaces it. After this call, torch and
    // running belong to that old scene and must not be used.
    ASSERT_TRUE(ReadBack(SceneSerializer(m_Scene).SerializeToText()));
    const auto& flicker = Named(*m_Scene, "Torch").GetComponent<PointLightFlickerComponent>();
    EXPECT_EQ(flicker.TimeLeft, 0.0f);
    EXPECT_EQ(flicker.IntensityDelta, glm::vec3(0.0f, 0.0f, 0.0f));
}

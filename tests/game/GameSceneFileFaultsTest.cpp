// Blocks with several faults, the game's and the engine's (one block reader
// for both): the message names every missing or wrong key, block by block in
// the order the blocks and their keys are read.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Engine/scene/SceneSerializer.h"
#include "GameWorld.h"
#include "components/GameComponents.h"
#include "scenefile/GameSceneHooks.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

using namespace Engine;
using GameTest::GameWorldTest;

namespace {

// Adds nothing to GameWorldTest but a suite name of its own; the scene the tests replace for each
// row is the base's m_Scene.
class GameSceneFileFaultsTest : public GameWorldTest {};

} // namespace

// Each row is written as the block or blocks of entity 7 in a small scene file. Reading it must
// fail, and exactly one log message must end in the row's text.
TEST_F(GameSceneFileFaultsTest, SeveralFaultsAreNamedInTheOrderTheBlocksAndTheirKeysAreRead)
{
    InstallGameSceneHooks();
    struct Row {
        const char* Block;
        // Compared with the end of a message, so the path, line and entity before it are left open
        // here. A further fault named after the last one listed would still make the row fail.
        const char* Message;
    };
    // In the second row, "x" is not a number and .nan is one but not finite, so the two get
    // different wordings, while the sound keys Damage, Speed and HitRange are in order and go
    // unnamed. Color needs three values, which makes [1, 1] a wrong form. Faults of two game
    // blocks share one message, joined by a semicolon.
    const Row rows[] = {
        {"MonsterComponent: {LiveSound: '', DeathSound: '', Hitpoints: 100, Damage: 20, ViewRange: 22}",
         "MonsterComponent: it has no Speed, it has no HitRange"},
        {"MonsterComponent: {DeathSound: '', Hitpoints: x, Damage: 20, Speed: 2, ViewRange: .nan, HitRange: 3}",
         "MonsterComponent: it has no LiveSound, Hitpoints has a value of the wrong form, ViewRange is not a finite "
         "number"},
        {"PointLightFlickerComponent: {Color: [1, 1], DurationVariation: 1, Intensity: [1], IntensityVariation: 1}",
         "PointLightFlickerComponent: Color has a value of the wrong form, it has no Duration, Intensity has a value "
         "of the wrong form"},
        {"WalkingSoundComponent: {}", "WalkingSoundComponent: it has no Sound"},
        // Every key missing: all named, block by block, in reading order.
        {"MonsterComponent: {}\n    PointLightFlickerComponent: {}",
         "MonsterComponent: it has no LiveSound, it has no DeathSound, it has no Hitpoints, it has no Damage, it has "
         "no Speed, it has no ViewRange, it has no HitRange; PointLightFlickerComponent: it has no Color, it has no "
         "Duration, it has no DurationVariation, it has no Intensity, it has no IntensityVariation"},
        // The engine's blocks, each reported on its own line.
        {"PointLightComponent: {Color: [1, 1, 1]}",
         "PointLightComponent is left out: it has no Constant, it has no Linear, it has no Quadratic"},
        // The sound's name and loop go into one constructor call: still named in reading order.
        {"Sound2DComponent: {}",
         "Sound2DComponent is left out: it has no SoundSource, it has no Loop, it has no Volume"},
        {"Sound3DComponent: {Loop: perhaps, Volume: 1}",
         "Sound3DComponent is left out: it has no SoundSource, Loop has a value of the wrong form, it has no Paused"},
        {"TransformComponent: {Rotation: [0, 0], Scale: [1, 1, 1]}",
         "TransformComponent is left out: it has no Translation, Rotation has a value of the wrong form"},
        {"CharacterControllerComponent: {Active: true, Radius: 0.3}",
         "CharacterControllerComponent is left out: it has no Head, it has no StandingHeight, it has no "
         "CrouchingHeight, it has no TranslationSpeed, it has no RotationSpeed"},
    };
    TestSupport::TempDir dir;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Block);
        // A new scene for each row keeps entity 7 of the row before out of this one.
        m_Scene = std::make_shared<Scene>();
        // The block lands on the fourth line, indented by four spaces as a member of the entity. A
        // row with two blocks brings the line break and the same indent for its second one.
        const auto path = dir.Write("faults.scene", std::string("Scene: Untitled\nEntities:\n  - Entity: 7\n    ") +
                                                        row.Block + "\n");
        // Lives for one pass of the loop, so the count below takes in the messages of this row
        // alone.
        TestSupport::LogCapture log;
        EXPECT_FALSE(SceneSerializer(m_Scene).Deserialize(path.string()));
        int named = 0;
        for (const std::string& message : log.Messages())
            named += message.ends_with(row.Message) ? 1 : 0;
        // Zero would mean that a key is missing from the message or out of order, two that the
        // same faults were reported twice.
        EXPECT_EQ(named, 1) << log.Text();
    }
}

// A key the game's reader does not read, in any of its blocks, is named with
// its line and passed over; the block is still read, and the file counts as
// read in part (a save writes the block without it).
TEST_F(GameSceneFileFaultsTest, KeysTheGameDoesNotReadAreNamedAndTheBlockIsStillRead)
{
    InstallGameSceneHooks();
    struct Row {
        const char* Block;
        const char* Named; // after "line 4: entity 7: "
        // Tells from the entity whether the block was read in spite of the extra key. The lambdas
        // capture nothing, which lets them convert to this plain function pointer.
        bool (*Read)(Entity);
    };
    // The doubled key is the case where the value matters: Hitpoints must stay at the first 100
    // and not become 50. For the hero even Mana counts as unknown, so 7 is passed over and the
    // component keeps its 100.
    const Row rows[] = {
        {"MonsterComponent: {LiveSound: '', DeathSound: '', Hitpoints: 100, Damage: 20, Speed: 2, ViewRange: 22, "
         "HitRange: 3, Armour: 5}",
         "MonsterComponent: Armour is not a key this reader knows; it is ignored",
         [](Entity e) { return e.GetComponent<MonsterComponent>().Hitpoints == 100.0f; }},
        {"MonsterComponent: {LiveSound: '', DeathSound: '', Hitpoints: 100, Damage: 20, Speed: 2, ViewRange: 22, "
         "HitRange: 3, Hitpoints: 50}",
         "MonsterComponent: a second Hitpoints is ignored; only the first is read",
         [](Entity e) { return e.GetComponent<MonsterComponent>().Hitpoints == 100.0f; }},
        {"PointLightFlickerComponent: {Color: [1, 1, 1], Duration: 1, DurationVariation: 1, Intensity: 1, "
         "IntensityVariation: 1, Colour: [1, 0, 0]}",
         "PointLightFlickerComponent: Colour is not a key this reader knows; it is ignored",
         [](Entity e) { return e.HasComponent<PointLightFlickerComponent>(); }},
        {"WalkingSoundComponent: {Sound: Footsteps, Volume: 2}",
         "WalkingSoundComponent: Volume is not a key this reader knows; it is ignored",
         [](Entity e) { return e.GetComponent<WalkingSoundComponent>().Sound == "Footsteps"; }},
        {"HeroComponent: {Mana: 7}", "HeroComponent: Mana is not a key this reader knows; it is ignored",
         [](Entity e) { return e.GetComponent<HeroComponent>().Mana == 100.0f; }},
        {"HealthItemComponent: {Amount: 30}",
         "HealthItemComponent: Amount is not a key this reader knows; it is ignored",
         [](Entity e) { return e.HasComponent<HealthItemComponent>(); }},
        {"ManaItemComponent: {Amount: 30}", "ManaItemComponent: Amount is not a key this reader knows; it is ignored",
         [](Entity e) { return e.HasComponent<ManaItemComponent>(); }},
    };
    TestSupport::TempDir dir;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Block);
        m_Scene = std::make_shared<Scene>();
        // Kept as a string because the expected warning quotes the path as it was handed to the
        // reader.
        const std::string path =
            dir.Write("keys.scene", std::string("Scene: Untitled\nEntities:\n  - Entity: 7\n    ") + row.Block + "\n")
                .string();
        TestSupport::LogCapture log;
        EXPECT_FALSE(SceneSerializer(m_Scene).Deserialize(path));
        // The whole list is compared, so a second warning of any kind fails the row. The line is 4
        // because Scene, Entities and the entity's own line come before the block.
        EXPECT_EQ(log.Warnings(), std::vector<std::string>{"Scene file " + path + ": line 4: entity 7: " + row.Named})
            << log.Text();
        // The entity has no tag in the file and is found by its ID. Taking the first entity of the
        // registry would not do, as a hero's script adds an entity of its own for the hand effect.
        Entity entity;
        for (EntityId id : m_Scene->GetRegistry().Entities())
            if (m_Scene->GetEntity(id).GetID() == 7u)
                entity = m_Scene->GetEntity(id);
        // Has to stop the test here, since the row's check asks the entity for components.
        ASSERT_TRUE(entity);
        EXPECT_TRUE(row.Read(entity));
    }
}

// Blocks with several faults, the game's and the engine's (one block reader
// for both): the message names every missing or wrong key, block by block in
// the order the blocks and their keys are read.
#include <memory>
#include <string>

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

class GameSceneFileFaultsTest : public GameWorldTest {};

} // namespace

TEST_F(GameSceneFileFaultsTest, SeveralFaultsAreNamedInTheOrderTheBlocksAndTheirKeysAreRead)
{
    InstallGameSceneHooks();
    struct Row {
        const char* Block;
        const char* Message;
    };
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
        m_Scene = std::make_shared<Scene>();
        const auto path = dir.Write("faults.scene", std::string("Scene: Untitled\nEntities:\n  - Entity: 7\n    ") +
                                                        row.Block + "\n");
        TestSupport::LogCapture log;
        EXPECT_FALSE(SceneSerializer(m_Scene).Deserialize(path.string()));
        int named = 0;
        for (const std::string& message : log.Messages())
            named += message.ends_with(row.Message) ? 1 : 0;
        EXPECT_EQ(named, 1) << log.Text();
    }
}

#include <gtest/gtest.h>

#include "Engine/scene/Components.h"
#include "Engine/scene/ScriptableEntity.h"
#include "SceneFixture.h"

using namespace Engine;
using namespace Engine::Component::Audio;

namespace {

class SceneAudioTest : public SceneTests::SceneFixture {};

} // namespace

TEST_F(SceneAudioTest, Sound2DPlaysRestartsOnUpdateAndStopsOnRemoval)
{
    Entity e = m_Scene->CreateEntity("Music");
    const Audio::Sound first = e.AddComponent<Sound2DComponent>("Tone", true, 0.5f).SoundHandle;
    ASSERT_TRUE(first);
    EXPECT_TRUE(first.IsPlaying());
    EXPECT_GT(Loudness(0.1f), 1e-3f);

    // Update: the old sound goes and a new one starts from the current fields.
    e.GetComponent<Sound2DComponent>().Volume = 0.1f;
    e.UpdateComponent<Sound2DComponent>();
    const Audio::Sound second = e.GetComponent<Sound2DComponent>().SoundHandle;
    ASSERT_TRUE(second);
    EXPECT_NE(second, first);
    EXPECT_FALSE(first.IsPlaying());
    EXPECT_TRUE(second.IsPlaying());

    // An empty name only stops.
    e.GetComponent<Sound2DComponent>().SoundSource.clear();
    e.UpdateComponent<Sound2DComponent>();
    EXPECT_FALSE(e.GetComponent<Sound2DComponent>().SoundHandle);
    EXPECT_FALSE(second.IsPlaying());
    Loudness(0.05f);
    EXPECT_LT(Loudness(0.1f), 1e-4f);

    e.GetComponent<Sound2DComponent>().SoundSource = "Tone";
    e.UpdateComponent<Sound2DComponent>();
    const Audio::Sound third = e.GetComponent<Sound2DComponent>().SoundHandle;
    EXPECT_TRUE(third.IsPlaying());
    e.RemoveComponent<Sound2DComponent>();
    EXPECT_FALSE(third.IsPlaying());
}

TEST_F(SceneAudioTest, EmptyAndUnknownSoundNames)
{
    Entity silent = m_Scene->CreateEntity("Silent");
    EXPECT_FALSE(silent.AddComponent<Sound2DComponent>().SoundHandle);
    EXPECT_FALSE(silent.AddComponent<Sound3DComponent>().SoundHandle);

    // An unknown name plays the library's default sound.
    Entity unknown = m_Scene->CreateEntity("Unknown");
    EXPECT_TRUE(unknown.AddComponent<Sound2DComponent>("NoSuchSound", true, 0.5f).SoundHandle.IsPlaying());
}

TEST_F(SceneAudioTest, PausedSound3DStaysSilentUntilResumed)
{
    Entity e = m_Scene->CreateEntity("Monster");
    e.GetComponent<Component::Core::TransformComponent>().Translation = {0.5f, 0, 0};
    const Audio::Sound sound = e.AddComponent<Sound3DComponent>("Tone", true, true, 1.0f).SoundHandle;
    ASSERT_TRUE(sound);
    EXPECT_LT(Loudness(0.1f), 1e-4f);
    sound.Resume();
    EXPECT_GT(Loudness(0.1f), 1e-3f);
    e.Destroy();
    EXPECT_FALSE(sound.IsPlaying());
}

TEST_F(SceneAudioTest, ReplacingASoundLetsTheOldOneGo)
{
    Entity e = m_Scene->CreateEntity("Footsteps");
    const Audio::Sound old = e.AddComponent<Sound3DComponent>("Tone", true, false, 0.5f).SoundHandle;
    ASSERT_TRUE(old.IsPlaying());
    const Audio::Sound fresh = e.ReplaceComponent<Sound3DComponent>("Tone", true, false, 0.3f).SoundHandle;
    EXPECT_FALSE(old.IsPlaying());
    EXPECT_TRUE(fresh.IsPlaying());
    EXPECT_EQ(e.GetComponent<Sound3DComponent>().Volume, 0.3f);

    // Scene end stops what is still playing.
    Entity other = m_Scene->CreateEntity("Other");
    const Audio::Sound loop2D = other.AddComponent<Sound2DComponent>("Tone", true, 0.5f).SoundHandle;
    m_Scene.reset();
    EXPECT_FALSE(fresh.IsPlaying());
    EXPECT_FALSE(loop2D.IsPlaying());
}

namespace {

// Leaves a looping sound behind when it ends, as a dying monster might.
class SpawnsOnDestroy : public ScriptableEntity {
public:
    using ScriptableEntity::ScriptableEntity;
    void OnDestroy() override
    {
        Registry& registry = *m_Entity.GetRegistry();
        const EntityId echo = registry.Create();
        Spawned = registry.Emplace<Sound2DComponent>(echo, "Tone", true, 0.5f).SoundHandle;
    }
    static inline Audio::Sound Spawned;
};

} // namespace

TEST_F(SceneAudioTest, SceneEndAlsoEndsWhatAScriptSpawnsOnDestroy)
{
    m_Scene->CreateEntity("Monster").AddNativeScript<SpawnsOnDestroy>();
    m_Scene.reset();
    ASSERT_TRUE(SpawnsOnDestroy::Spawned);
    EXPECT_FALSE(SpawnsOnDestroy::Spawned.IsPlaying());
}

TEST_F(SceneAudioTest, ComponentsCopiedFromAnotherEntityOwnNothingOfIt)
{
    Entity source = m_Scene->CreateEntity("Source");
    const auto& playing = source.AddComponent<Sound2DComponent>("Tone", true, 0.5f);
    ASSERT_TRUE(playing.SoundHandle.IsPlaying());
    auto& controller = source.AddComponent<Component::Physics::CharacterControllerComponent>();
    ASSERT_TRUE(controller.Controller);

    // Copies onto an entity where nothing can be made: no name, no transform.
    Entity copy = m_Scene->CreateEntity("Copy");
    copy.RemoveComponent<Component::Core::TransformComponent>();
    Sound2DComponent silent = source.GetComponent<Sound2DComponent>();
    silent.SoundSource.clear();
    EXPECT_FALSE(copy.AddComponent<Sound2DComponent>(silent).SoundHandle);
    const auto settings = source.GetComponent<Component::Physics::CharacterControllerComponent>();
    EXPECT_FALSE(copy.AddComponent<Component::Physics::CharacterControllerComponent>(settings).Controller);

    copy.Destroy();
    EXPECT_TRUE(source.GetComponent<Sound2DComponent>().SoundHandle.IsPlaying());
}

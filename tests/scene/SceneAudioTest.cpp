/*
 * Checks that sound components start, restart and stop their sounds as they are added, updated,
 * replaced, removed, copied or destroyed with their entity or scene. Tests keep the sound handle
 * in a local, so they can still ask about the sound once the component has dropped it. Where a
 * playing state is not proof enough, Loudness measures the mix itself.
 */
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
    // Taken by value: the update below puts another handle into the component, and the old sound
    // must still be reachable to see that it stopped.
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
    // This stretch is thrown away, because a stopped sound still fades out for a moment and would
    // spoil the silence measured next.
    Loudness(0.05f);
    EXPECT_LT(Loudness(0.1f), 1e-4f);

    // A component left without a sound is not spent: giving it a name and updating it starts one
    // again.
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

// The component's volume is what its sound plays at, when the component is
// made and when an update starts the sound anew, for both kinds of sound.
TEST_F(SceneAudioTest, TheComponentsVolumeIsTheLevelItsSoundPlaysAt)
{
    enum class Kind { Flat, Placed };
    // The level of the mix over the first fifth of a second of the sound,
    // started at `made` and, when `updated` is not negative, started anew at that volume.
    const auto played = [this](Kind kind, float made, float updated) {
        // Each measurement has its own entity, destroyed before returning, so that the mix never
        // holds two speakers at once.
        Entity e = m_Scene->CreateEntity("Speaker");
        if (kind == Kind::Flat)
            e.AddComponent<Sound2DComponent>("Tone", true, made);
        else
            e.AddComponent<Sound3DComponent>("Tone", true, false, made); // at the listener
        if (updated >= 0.0f) {
            if (kind == Kind::Flat) {
                e.GetComponent<Sound2DComponent>().Volume = updated;
                e.UpdateComponent<Sound2DComponent>();
            } else {
                e.GetComponent<Sound3DComponent>().Volume = updated;
                e.UpdateComponent<Sound3DComponent>();
            }
        }
        const float level = Loudness(0.2f);
        e.Destroy();
        Loudness(0.05f); // the stop's fade
        return level;
    };
    // Heard is a fraction of the level at full volume. A row made at 0.25 and updated to 1.0 must
    // be heard at 1.0; a volume that was multiplied onto the old one would give 0.25, and an
    // ignored update would too.
    const struct {
        Kind Sound;
        float Made, Updated, Heard;
    } rows[] = {
        {Kind::Flat, 0.5f, -1.0f, 0.5f},   {Kind::Flat, 0.25f, -1.0f, 0.25f},  {Kind::Flat, 1.0f, 0.5f, 0.5f},
        {Kind::Flat, 0.25f, 1.0f, 1.0f},   {Kind::Placed, 0.5f, -1.0f, 0.5f},  {Kind::Placed, 0.25f, -1.0f, 0.25f},
        {Kind::Placed, 1.0f, 0.25f, 0.25f},
    };
    // Each kind is compared with its own full level, so the test does not need flat and placed
    // sounds to be equally loud.
    const float flat = played(Kind::Flat, 1.0f, -1.0f);
    const float placed = played(Kind::Placed, 1.0f, -1.0f);
    // With a silent mix every row would compare zero with zero and pass, so the references must be
    // audible first.
    ASSERT_GT(flat, 0.01f);
    ASSERT_GT(placed, 0.01f);
    for (const auto& row : rows) {
        const float full = row.Sound == Kind::Flat ? flat : placed;
        // The tolerance is 2% of the full level, not of the row's: a row heard at 0.25 passes
        // between 0.23 and 0.27 of full.
        EXPECT_NEAR(played(row.Sound, row.Made, row.Updated), row.Heard * full, 0.02f * full)
            << (row.Sound == Kind::Flat ? "2-D" : "3-D") << " made at " << row.Made << ", updated to " << row.Updated;
    }
}

TEST_F(SceneAudioTest, PausedSound3DStaysSilentUntilResumed)
{
    Entity e = m_Scene->CreateEntity("Monster");
    e.GetComponent<Component::Core::TransformComponent>().Translation = {0.5f, 0, 0};
    // The third argument starts the sound paused. The handle is valid all the same, so the silence
    // below comes from the pause and not from a missing sound.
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
    // Ends the scene inside the test, while the copied handles are still there to be asked.
    m_Scene.reset();
    EXPECT_FALSE(fresh.IsPlaying());
    EXPECT_FALSE(loop2D.IsPlaying());
}

namespace {

// Leaves a looping sound behind when it ends, as a dying monster might.
class SpawnsOnDestroy : public ScriptableEntity {
public:
    using ScriptableEntity::ScriptableEntity;
    // Runs while the scene is being torn down, so the new entity and its sound appear after
    // destruction has begun and must still be caught by it.
    void OnDestroy() override
    {
        Registry& registry = *m_Entity.GetRegistry();
        const EntityId echo = registry.Create();
        Spawned = registry.Emplace<Sound2DComponent>(echo, "Tone", true, 0.5f).SoundHandle;
    }
    // Static, because the test reads it after the scene and its scripts are gone.
    static inline Audio::Sound Spawned;
};

} // namespace

TEST_F(SceneAudioTest, SceneEndAlsoEndsWhatAScriptSpawnsOnDestroy)
{
    m_Scene->CreateEntity("Monster").AddNativeScript<SpawnsOnDestroy>();
    m_Scene.reset();
    // Shows that OnDestroy ran and really made a sound; without this an empty handle would pass
    // the next check as not playing.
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
    // The copy takes the source's live handle along with its settings. Clearing the name means no
    // new sound can replace that handle, so an empty one after adding shows that it was dropped.
    Sound2DComponent silent = source.GetComponent<Sound2DComponent>();
    silent.SoundSource.clear();
    EXPECT_FALSE(copy.AddComponent<Sound2DComponent>(silent).SoundHandle);
    const auto settings = source.GetComponent<Component::Physics::CharacterControllerComponent>();
    EXPECT_FALSE(copy.AddComponent<Component::Physics::CharacterControllerComponent>(settings).Controller);

    // Had the copy kept the source's handle, destroying it here would stop a sound that belongs to
    // the source.
    copy.Destroy();
    EXPECT_TRUE(source.GetComponent<Sound2DComponent>().SoundHandle.IsPlaying());
}

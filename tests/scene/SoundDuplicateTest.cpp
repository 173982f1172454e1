#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Engine/audio/SoundEngine.h"
#include "Engine/audio/SoundSource.h"
#include "Engine/editor/EntityTree.h"
#include "Engine/library/SoundLibrary.h"
#include "Engine/scene/Components.h"
#include "SceneFixture.h"
#include "support/Loudness.h"
#include "support/TempDir.h"
#include "tools/assetgen/WavWriter.h"

using namespace Engine;
using namespace Engine::Component::Audio;

namespace {

constexpr int SampleRate = TestSupport::LoopbackSampleRate;

// What a stretch of the mix sounds like: the louder side's level, each side's,
// and the pitch of the tone in it.
struct Heard {
    float Level = 0.0f, Left = 0.0f, Right = 0.0f;
    float Pitch = 0.0f; // Hz, from the zero crossings of the louder side
};

Heard Listen(float seconds)
{
    const int frames = static_cast<int>(std::lround(seconds * SampleRate));
    std::vector<float> mix(static_cast<std::size_t>(frames) * 2);
    SoundEngine::RenderLoopback(mix.data(), frames);
    double left = 0.0, right = 0.0;
    for (int i = 0; i < frames; ++i) {
        left += double(mix[2 * i]) * mix[2 * i];
        right += double(mix[2 * i + 1]) * mix[2 * i + 1];
    }
    Heard heard;
    heard.Left = static_cast<float>(std::sqrt(left / frames));
    heard.Right = static_cast<float>(std::sqrt(right / frames));
    heard.Level = std::max(heard.Left, heard.Right);
    const int side = heard.Right > heard.Left ? 1 : 0;
    int crossings = 0;
    for (int i = 1; i < frames; ++i)
        crossings += (mix[2 * i + side] >= 0.0f) != (mix[2 * (i - 1) + side] >= 0.0f) ? 1 : 0;
    heard.Pitch = static_cast<float>(crossings) / (2.0f * seconds);
    return heard;
}

// "Beep" is a pure 440 Hz tone of 0.4 s, and the default sound one of 660 Hz,
// so that what a copy plays, how loud and how fast, is heard.
class SoundDuplicateTest : public SceneTests::SceneFixture {
protected:
    void SetUp() override
    {
        SceneFixture::SetUp();
        SoundLibrary::s_DefaultSound = std::make_shared<Audio::SoundSource>(
            "DefaultSound", Tone("default.wav", 660.0f).string(), 1.0f);
        SoundLibrary::Add(std::make_shared<Audio::SoundSource>("Beep", Tone("beep.wav", 440.0f).string(), 1.0f));
    }

    std::filesystem::path Tone(const std::string& name, float frequency) const
    {
        std::vector<float> samples(static_cast<std::size_t>(0.4f * SampleRate));
        for (std::size_t i = 0; i < samples.size(); ++i)
            samples[i] = 0.5f * std::sin(2.0f * 3.14159265f * frequency * float(i) / SampleRate);
        const auto path = m_Dir.Path() / name;
        WavWriter::Write(path, WavWriter::ToPcm16(samples), 1, SampleRate);
        return path;
    }

    TestSupport::TempDir m_Dir;
};

// The copy's sound, whichever kind the entity has.
Audio::Sound HandleOf(Entity entity)
{
    if (const auto* flat = entity.TryGetComponent<Sound2DComponent>())
        return flat->SoundHandle;
    if (const auto* placed = entity.TryGetComponent<Sound3DComponent>())
        return placed->SoundHandle;
    return {};
}

enum class Way { Scene, Editor };

// The copy, made by the scene's Duplicate or by the editor's (through its
// entity tree, which copies the entity beside the source).
Entity DuplicateBy(Way way, Scene& scene, Entity source)
{
    if (way == Way::Scene)
        return source.Duplicate();
    EntityTree tree;
    tree.AddEntity(source);
    std::vector<EntityId> before;
    scene.GetRegistry().Each([&](EntityId id) { before.push_back(id); });
    tree.DuplicateEntity(source);
    Entity copy;
    scene.GetRegistry().Each([&](EntityId id) {
        if (std::find(before.begin(), before.end(), id) == before.end())
            copy = Entity{id, &scene.GetRegistry()};
    });
    return copy;
}

struct DuplicateRow {
    const char* what;
    // Gives the source its sound and puts that sound into the row's state.
    std::function<void(Entity)> make;
    // What the copy does, by the rule that a copy takes the component's name,
    // loop flag, paused flag and volume and starts its own sound from them,
    // whatever the source's sound is doing.
    bool handle;       // the copy has a sound of its own
    float volume;      // heard at first, as a volume (0: silent)
    float pitch;       // of what it plays
    bool loops;        // still heard after the file's length
    float resumed;     // the volume heard once resumed (only for a copy that waits paused)
};

} // namespace

TEST_F(SoundDuplicateTest, ACopyStartsItsOwnSoundFromTheComponentWhateverTheSourcesSoundIsDoing)
{
    const auto flat = [](const char* name, bool loop, float volume) {
        return [=](Entity e) { e.AddComponent<Sound2DComponent>(name, loop, volume); };
    };
    const auto placed = [](bool loop, bool paused, float volume) {
        return [=](Entity e) { e.AddComponent<Sound3DComponent>("Beep", loop, paused, volume); };
    };
    const auto then = [](std::function<void(Entity)> make, std::function<void(Entity)> change) {
        return [=](Entity e) {
            make(e);
            change(e);
        };
    };
    const auto handle = [](Entity e) { return HandleOf(e); };
    const auto toTheEnd = [](Entity) { Listen(0.5f); };

    // A sound at volume 1 in the middle, against which the rows' volumes are heard.
    float full = 0.0f;
    {
        Entity speaker = m_Scene->CreateEntity("Speaker");
        speaker.AddComponent<Sound2DComponent>("Beep", true, 1.0f);
        Listen(0.02f);
        full = Listen(0.1f).Level;
        speaker.Destroy();
        Listen(0.05f);
    }
    ASSERT_GT(full, 0.05f);

    const DuplicateRow rows[] = {
        {"2-D looping, playing", flat("Beep", true, 1.0f), true, 1.0f, 440, true, 0},
        {"2-D once, playing", flat("Beep", false, 1.0f), true, 1.0f, 440, false, 0},
        {"2-D once, finished", then(flat("Beep", false, 1.0f), toTheEnd), true, 1.0f, 440, false, 0},
        {"2-D looping, stopped", then(flat("Beep", true, 1.0f), [&](Entity e) { handle(e).Stop(); }), true, 1.0f,
         440, true, 0},
        {"2-D looping, paused", then(flat("Beep", true, 1.0f), [&](Entity e) { handle(e).SetPaused(true); }), true,
         1.0f, 440, true, 0},
        {"2-D at volume 0.5", flat("Beep", true, 0.5f), true, 0.5f, 440, true, 0},
        {"2-D whose sound was turned down to 0.1",
         then(flat("Beep", true, 1.0f), [&](Entity e) { handle(e).SetVolume(0.1f); }), true, 1.0f, 440, true, 0},
        {"2-D whose component says 0.4, not yet updated",
         then(flat("Beep", true, 1.0f), [](Entity e) { e.GetComponent<Sound2DComponent>().Volume = 0.4f; }), true,
         0.4f, 440, true, 0},
        {"2-D whose sound runs at twice its speed",
         then(flat("Beep", true, 1.0f), [&](Entity e) { handle(e).SetPlaybackSpeed(2.0f); }), true, 1.0f, 440, true,
         0},
        {"2-D of a name the library does not hold", flat("NoSuchSound", true, 1.0f), true, 1.0f, 660, true, 0},
        {"2-D of no name", flat("", true, 1.0f), false, 0.0f, 0, false, 0},
        {"3-D looping, playing", placed(true, false, 1.0f), true, 1.0f, 440, true, 0},
        {"3-D once, finished", then(placed(false, false, 1.0f), toTheEnd), true, 1.0f, 440, false, 0},
        {"3-D playing, paused", then(placed(true, false, 1.0f), [&](Entity e) { handle(e).SetPaused(true); }), true,
         1.0f, 440, true, 0},
        {"3-D waiting paused", placed(true, true, 0.5f), true, 0.0f, 0, false, 0.5f},
        {"3-D started paused, then resumed", then(placed(true, true, 1.0f), [&](Entity e) { handle(e).Resume(); }),
         true, 0.0f, 0, false, 1.0f},
    };
    for (const Way way : {Way::Scene, Way::Editor}) {
        for (const DuplicateRow& row : rows) {
            SCOPED_TRACE(testing::Message() << row.what << (way == Way::Scene ? ", scene's Duplicate" : ", editor's Duplicate"));
            Entity source = m_Scene->CreateEntity("Speaker");
            row.make(source);
            const Audio::Sound sourceSound = HandleOf(source);

            const Entity copy = DuplicateBy(way, *m_Scene, source);
            ASSERT_TRUE(copy.IsValid());
            EXPECT_EQ(HandleOf(source), sourceSound) << "the source keeps its own sound";
            const Audio::Sound copySound = HandleOf(copy);
            EXPECT_EQ(bool(copySound), row.handle);
            if (copySound) {
                EXPECT_NE(copySound, sourceSound);
                EXPECT_TRUE(copySound.IsPlaying());
            }

            // Only the copy is heard from here on.
            source.Destroy();
            Listen(0.02f); // the stop's fade
            const Heard first = Listen(0.1f);
            EXPECT_NEAR(first.Level, row.volume * full, 0.03f * row.volume * full + 1e-3f);
            if (row.volume > 0.0f) {
                EXPECT_NEAR(first.Left, first.Right, 0.02f * first.Level) << "in the middle";
                EXPECT_NEAR(first.Pitch, row.pitch, 15.0f);
            }
            Listen(0.4f);
            const Heard later = Listen(0.05f);
            EXPECT_EQ(later.Level > 1e-3f, row.loops) << later.Level;
            if (row.resumed > 0.0f) {
                copySound.Resume();
                Listen(0.02f);
                EXPECT_NEAR(Listen(0.1f).Level, row.resumed * full, 0.03f * row.resumed * full);
            }
            Entity(copy).Destroy();
            Listen(0.05f);
        }
    }
}

// A copy of a placed sound plays where the copy is, beside a source on the
// listener's right.
TEST_F(SoundDuplicateTest, ACopyOfAPlacedSoundIsHeardWhereTheCopyIs)
{
    for (const Way way : {Way::Scene, Way::Editor}) {
        SCOPED_TRACE(way == Way::Scene ? "scene's Duplicate" : "editor's Duplicate");
        Entity source = m_Scene->CreateEntity("Speaker");
        source.GetComponent<Component::Core::TransformComponent>().Translation = {3, 0, 0};
        source.AddComponent<Sound3DComponent>("Beep", true, false, 1.0f);
        const Entity copy = DuplicateBy(way, *m_Scene, source);
        source.Destroy();
        Listen(0.02f);
        const Heard heard = Listen(0.1f);
        EXPECT_GT(heard.Right, 1.5f * heard.Left);
        EXPECT_NEAR(heard.Pitch, 440.0f, 15.0f);
        Entity(copy).Destroy();
        Listen(0.05f);
    }
}

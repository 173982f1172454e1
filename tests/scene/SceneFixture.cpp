/*
 * Builds the world around each scene test and takes it down again. Physics and the loopback sound
 * engine start first, then the sounds are loaded, and the scene is made last. Teardown runs the
 * other way round.
 */
#include "SceneFixture.h"

#include "Engine/audio/SoundEngine.h"
#include "Engine/audio/SoundSource.h"
#include "Engine/library/SoundLibrary.h"
#include "Engine/physics/PhysicsAPI.h"
#include "support/Loudness.h"

namespace SceneTests {

namespace {
constexpr int SampleRate = TestSupport::LoopbackSampleRate;
}

void SceneFixture::SetUp()
{
    Engine::PhysicsAPI::Init();
    ASSERT_TRUE(Engine::SoundEngine::InitLoopback(SampleRate));
    SoundLibrary::s_DefaultSound =
        std::make_shared<Engine::Audio::SoundSource>("DefaultSound", "assets/sounds/lightning-shoot.wav", 1.0f);
    SoundLibrary::Add(std::make_shared<Engine::Audio::SoundSource>("Tone", "assets/sounds/healing.wav", 1.0f));

    Engine::SceneContext context;
    context.ViewportWidth = ViewportWidth;
    context.ViewportHeight = ViewportHeight;
    // Counts each event whatever its type. The sink holds a bare pointer to the fixture, so the
    // scene must end before the fixture does.
    context.EventSink = [this](Engine::Event&) { ++m_EventsSeen; };
    m_Scene = std::make_unique<Engine::Scene>(context);
}

void SceneFixture::TearDown()
{
    // The scene goes first because its components can hold physics objects, which have to be
    // released while physics is still up.
    m_Scene.reset();
    SoundLibrary::Clear();
    Engine::SoundEngine::Shutdown();
    Engine::PhysicsAPI::Shutdown();
}

float SceneFixture::Loudness(float seconds)
{
    return TestSupport::MixLevels(seconds, SampleRate).Loudest();
}

} // namespace SceneTests

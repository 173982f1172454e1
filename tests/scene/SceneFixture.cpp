#include "SceneFixture.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "Engine/audio/SoundEngine.h"
#include "Engine/audio/SoundSource.h"
#include "Engine/library/SoundLibrary.h"
#include "Engine/physics/PhysicsAPI.h"

namespace SceneTest {

namespace {
constexpr int SampleRate = 22050;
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
    context.EventSink = [this](Engine::Event&) { ++m_EventsSeen; };
    m_Scene = std::make_unique<Engine::Scene>(context);
}

void SceneFixture::TearDown()
{
    m_Scene.reset();
    SoundLibrary::Clear();
    Engine::SoundEngine::Shutdown();
    Engine::PhysicsAPI::Shutdown();
}

float SceneFixture::Loudness(float seconds)
{
    const int frames = static_cast<int>(std::lround(seconds * SampleRate));
    std::vector<float> mix(static_cast<std::size_t>(frames) * 2);
    Engine::SoundEngine::RenderLoopback(mix.data(), frames);
    double sum[2] = {0.0, 0.0};
    for (int i = 0; i < frames; ++i)
        for (int c = 0; c < 2; ++c)
            sum[c] += double(mix[2 * i + c]) * mix[2 * i + c];
    return static_cast<float>(std::sqrt(std::max(sum[0], sum[1]) / frames));
}

} // namespace SceneTest

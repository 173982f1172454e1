/*
 * Runs the sound engine on a loopback device for the length of one test. A test writes a tone into
 * the fixture's folder, plays it and then renders a stretch to measure its levels; tone and mix
 * share one sample rate.
 */
#include "Loopback.h"

#include <cmath>

#include "Engine/audio/SoundEngine.h"
#include "tools/assetgen/WavWriter.h"

namespace AudioTest {

void LoopbackTest::SetUp()
{
    // A failure here skips the test body, but TearDown still runs.
    ASSERT_TRUE(Engine::SoundEngine::InitLoopback(SampleRate));
}

void LoopbackTest::TearDown()
{
    Engine::SoundEngine::Shutdown();
}

std::filesystem::path LoopbackTest::WriteTone(const std::string& name, float seconds,
                                              const std::vector<float>& channelAmplitudes, float frequency) const
{
    const int channels = static_cast<int>(channelAmplitudes.size());
    // Rounded, since a float product just below a whole number would otherwise lose a frame.
    const int frames = static_cast<int>(std::lround(seconds * SampleRate));
    std::vector<float> samples(static_cast<std::size_t>(frames) * channels);
    for (int i = 0; i < frames; ++i) {
        const float wave = std::sin(2.0f * 3.14159265f * frequency * i / SampleRate);
        for (int c = 0; c < channels; ++c)
            samples[static_cast<std::size_t>(i) * channels + c] = channelAmplitudes[c] * wave;
    }
    const auto path = m_Dir.Path() / name;
    WavWriter::Write(path, WavWriter::ToPcm16(samples), channels, SampleRate);
    return path;
}

Levels LoopbackTest::Render(float seconds)
{
    return TestSupport::MixLevels(seconds, SampleRate);
}

} // namespace AudioTest

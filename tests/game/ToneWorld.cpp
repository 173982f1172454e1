/*
 * Writes a sine wave file for each name in one table and registers it in the sound library, then
 * recognises the sounds by measuring the engine's loopback output at the table's pitches. Listen
 * renders the next stretch of sound, and LevelOf and Heard measure single frequencies in it.
 * Rendering moves playback on, so each call hears what follows the previous one.
 */
#include "ToneWorld.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <sstream>

#include "Engine/audio/SoundEngine.h"
#include "Engine/audio/SoundSource.h"
#include "Engine/library/SoundLibrary.h"
#include "tools/assetgen/WavWriter.h"

namespace GameTest {

namespace {

constexpr int SampleRate = 22050;
constexpr float Amplitude = 0.5f;
constexpr float ToneSeconds = 2.0f;
// Clearly above what the resampler and the window let through, clearly below
// a 3-D sound a few units away.
constexpr float HeardLevel = 0.01f;

struct Tone {
    const char* Name;
    int Frequency;
    std::vector<float> Speeds; // the speeds at which it is listened for
};

const std::vector<Tone>& Tones()
{
    // The order here is the order of names in Heard. The closest pitches, 780 and 830 Hz, are 50
    // Hz apart, while the Hann window's main lobe over 0.25 s reaches only about 8 Hz to either
    // side.
    static const std::vector<Tone> tones = {
        {"CollectItem", 1230, {1.0f}},   {"FireballCast", 520, {1.0f, 0.9f}},
        {"FireballShoot", 1320, {1.0f}}, {"Footsteps", 1160, {1.0f, 0.5f, 1.5f}},
        {"Healing", 780, {1.0f, 5.5f}},  {"Impact", 830, {1.0f}},
        {"LightCast", 930, {1.0f, 5.5f}}, {"LightningCast", 300, {1.0f}},
        {"LightningShoot", 650, {1.0f}}, {"MonsterDeath", 1000, {1.0f}},
        {"MonsterLive", 370, {1.0f}},    {"Thunder", 1060, {1.0f}},
    };
    return tones;
}

// Amplitude of one frequency in the stretch (Goertzel over a Hann window, so
// that the neighbouring tones do not leak into it).
float AmplitudeOf(const std::vector<float>& mix, double frequency)
{
    // The frequency is measured against SampleRate, so the mix must have been rendered at that
    // rate. It needs at least two samples, as the window divides by n - 1.
    const double coefficient = 2.0 * std::cos(2.0 * M_PI * frequency / SampleRate);
    const std::size_t n = mix.size();
    double previous = 0.0, beforePrevious = 0.0, windowSum = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
        const double window = 0.5 - 0.5 * std::cos(2.0 * M_PI * double(i) / double(n - 1));
        windowSum += window;
        const double current = mix[i] * window + coefficient * previous - beforePrevious;
        beforePrevious = previous;
        previous = current;
    }
    const double power = previous * previous + beforePrevious * beforePrevious - coefficient * previous * beforePrevious;
    // A sine of amplitude A gives a magnitude near A * windowSum / 2, which this scaling undoes.
    // Rounding can push a power near zero below it, hence the max before the root.
    return static_cast<float>(2.0 * std::sqrt(std::max(power, 0.0)) / windowSum);
}

} // namespace

void ToneWorldTest::SetUp()
{
    GameWorldTest::SetUp();
    // A fatal assertion in the base SetUp only leaves that function, so it has to be checked here.
    if (HasFatalFailure())
        return;
    const int frames = static_cast<int>(ToneSeconds * SampleRate);
    for (const Tone& tone : Tones()) {
        std::vector<float> samples(static_cast<std::size_t>(frames));
        for (int i = 0; i < frames; ++i)
            samples[static_cast<std::size_t>(i)] =
                Amplitude * static_cast<float>(std::sin(2.0 * M_PI * tone.Frequency * i / SampleRate));
        const auto path = m_Dir.Path() / (std::string(tone.Name) + ".wav");
        WavWriter::Write(path, WavWriter::ToPcm16(samples), 1, SampleRate);
        SoundLibrary::Add(std::make_shared<Engine::Audio::SoundSource>(tone.Name, path.string(), 1.0f));
    }
}

std::vector<float> ToneWorldTest::Listen(float seconds)
{
    // 0.25 s gives 5512.5, rounded to 5513 frames, or 11026 interleaved samples.
    const int frames = static_cast<int>(std::lround(seconds * SampleRate));
    std::vector<float> stereo(static_cast<std::size_t>(frames) * 2);
    Engine::SoundEngine::RenderLoopback(stereo.data(), frames);
    std::vector<float> mix(static_cast<std::size_t>(frames));
    // The channels are summed, not averaged: a tone equally loud in both counts double.
    for (std::size_t i = 0; i < mix.size(); ++i)
        mix[i] = stereo[2 * i] + stereo[2 * i + 1];
    return mix;
}

float ToneWorldTest::LevelOf(const std::vector<float>& mix, const std::string& name, float speed)
{
    for (const Tone& tone : Tones())
        if (name == tone.Name)
            return AmplitudeOf(mix, double(tone.Frequency) * speed);
    // The failure is not fatal: the test runs on with a level of 0, which reads as silence.
    ADD_FAILURE() << "no tone named " << name;
    return 0.0f;
}

std::string ToneWorldTest::Heard(float seconds)
{
    const std::vector<float> mix = Listen(seconds);
    std::string heard;
    for (const Tone& tone : Tones()) {
        for (float speed : tone.Speeds) {
            if (AmplitudeOf(mix, double(tone.Frequency) * speed) < HeardLevel)
                continue;
            if (!heard.empty())
                heard += ", ";
            heard += tone.Name;
            // The stream prints 0.9f as "0.9", where std::to_string would give "0.900000".
            if (speed != 1.0f)
                heard += " x" + (std::ostringstream() << speed).str();
        }
    }
    return heard;
}

float ToneWorldTest::FullLevel()
{
    // Tones still playing would add to the measurement. The second call runs out the remainder of
    // this 2 s tone, of which only 0.25 s was heard, so that it doesn't show up in the caller's
    // next stretch.
    PlayOut();
    SoundLibrary::Get("CollectItem")->Play2D(false, false, false);
    const float level = LevelOf(Listen(0.25f), "CollectItem");
    PlayOut();
    return level;
}

} // namespace GameTest

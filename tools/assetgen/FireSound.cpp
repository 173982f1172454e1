// A looping fire crackle for the start scene's torch: soft rumbling noise
// with random pops, 16-bit mono WAV. The loop's ends are cross-faded so that
// it repeats without a click.
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <random>
#include <vector>

#include "Generator.h"
#include "WavWriter.h"

namespace {

constexpr int SampleRate = 22050;
constexpr int Seconds = 3;
constexpr int Fade = SampleRate / 4;

void WriteFire(const std::filesystem::path& assets)
{
    std::mt19937 engine(17);
    auto uniform = [&engine]() { return static_cast<float>(engine() >> 8) / static_cast<float>(1u << 24); };

    const int total = SampleRate * Seconds + Fade;
    std::vector<float> samples(total);
    float low = 0.0f;
    float pop = 0.0f;
    for (int i = 0; i < total; ++i) {
        // Low-passed noise for the rumble.
        low += 0.05f * ((uniform() * 2.0f - 1.0f) - low);
        // Occasional crackles that die away fast.
        if (uniform() < 0.0012f)
            pop = 0.6f + 0.4f * uniform();
        pop *= 0.985f;
        const float crackle = pop * (uniform() * 2.0f - 1.0f);
        samples[i] = 0.9f * low + crackle;
    }

    const int length = SampleRate * Seconds;
    std::vector<float> loop(length);
    for (int i = 0; i < length; ++i) {
        loop[i] = samples[i];
        if (i < Fade) {
            const float t = static_cast<float>(i) / static_cast<float>(Fade);
            loop[i] = samples[i] * t + samples[length + i] * (1.0f - t);
        }
        loop[i] *= 0.92f;
    }

    const std::filesystem::path path = assets / "sounds" / "fire_loop.wav";
    std::filesystem::create_directories(path.parent_path());
    WavWriter::Write(path, WavWriter::ToPcm16(loop), 1, SampleRate);
}

AssetGenerator s_Fire("torch fire sound", WriteFire);

} // namespace

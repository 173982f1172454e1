// A looping fire crackle for the start scene's torch: soft rumbling noise
// with random pops, 16-bit mono WAV. The loop's ends are cross-faded so that
// it repeats without a click.
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <stdexcept>
#include <vector>

#include "Generator.h"

namespace {

constexpr int SampleRate = 22050;
constexpr int Seconds = 3;
constexpr int Fade = SampleRate / 4;

void WriteU32(std::ofstream& out, uint32_t v)
{
    const char bytes[4] = {static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16), static_cast<char>(v >> 24)};
    out.write(bytes, 4);
}

void WriteU16(std::ofstream& out, uint16_t v)
{
    const char bytes[2] = {static_cast<char>(v), static_cast<char>(v >> 8)};
    out.write(bytes, 2);
}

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
    std::vector<int16_t> pcm(length);
    for (int i = 0; i < length; ++i) {
        float v = samples[i];
        if (i < Fade) {
            const float t = static_cast<float>(i) / static_cast<float>(Fade);
            v = v * t + samples[length + i] * (1.0f - t);
        }
        pcm[i] = static_cast<int16_t>(std::lround(std::fmax(-1.0f, std::fmin(1.0f, v)) * 30000.0f));
    }

    const std::filesystem::path path = assets / "sounds" / "fire_loop.wav";
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out)
        throw std::runtime_error("cannot write " + path.string());
    const uint32_t dataBytes = static_cast<uint32_t>(pcm.size() * 2);
    out.write("RIFF", 4);
    WriteU32(out, 36 + dataBytes);
    out.write("WAVEfmt ", 8);
    WriteU32(out, 16);
    WriteU16(out, 1); // PCM
    WriteU16(out, 1); // mono
    WriteU32(out, SampleRate);
    WriteU32(out, SampleRate * 2);
    WriteU16(out, 2);
    WriteU16(out, 16);
    out.write("data", 4);
    WriteU32(out, dataBytes);
    for (int16_t s : pcm)
        WriteU16(out, static_cast<uint16_t>(s));
    if (!out)
        throw std::runtime_error("failed writing " + path.string());
}

AssetGenerator s_Fire("torch fire sound", WriteFire);

} // namespace

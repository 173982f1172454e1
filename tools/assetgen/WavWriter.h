#pragma once

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

// Writes 16-bit PCM WAV files (RIFF, little-endian). Header-only so that the
// tests can make their own sound files with it too.
namespace WavWriter {

// Float samples in -1..1 (clipped) to 16-bit.
inline std::vector<std::int16_t> ToPcm16(const std::vector<float>& samples)
{
    std::vector<std::int16_t> pcm(samples.size());
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const float clipped = std::fmax(-1.0f, std::fmin(1.0f, samples[i]));
        pcm[i] = static_cast<std::int16_t>(std::lround(clipped * 32767.0f));
    }
    return pcm;
}

// samples are interleaved when channels > 1. Throws std::runtime_error when
// the file cannot be written.
inline void Write(const std::filesystem::path& path, const std::vector<std::int16_t>& samples, int channels,
                  int sampleRate)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out)
        throw std::runtime_error("cannot write " + path.string());

    auto u32 = [&out](std::uint32_t v) {
        const char bytes[4] = {char(v & 0xff), char((v >> 8) & 0xff), char((v >> 16) & 0xff), char(v >> 24)};
        out.write(bytes, 4);
    };
    auto u16 = [&out](std::uint16_t v) {
        const char bytes[2] = {char(v & 0xff), char(v >> 8)};
        out.write(bytes, 2);
    };

    const std::uint32_t dataSize = static_cast<std::uint32_t>(samples.size() * 2);
    out.write("RIFF", 4);
    u32(36 + dataSize);
    out.write("WAVE", 4);
    out.write("fmt ", 4);
    u32(16);
    u16(1); // PCM
    u16(static_cast<std::uint16_t>(channels));
    u32(static_cast<std::uint32_t>(sampleRate));
    u32(static_cast<std::uint32_t>(sampleRate * channels * 2));
    u16(static_cast<std::uint16_t>(channels * 2));
    u16(16);
    out.write("data", 4);
    u32(dataSize);
    for (std::int16_t s : samples)
        u16(static_cast<std::uint16_t>(s));
    if (!out)
        throw std::runtime_error("cannot write " + path.string());
}

} // namespace WavWriter

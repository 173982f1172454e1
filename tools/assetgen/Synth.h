#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

// Small building blocks for the generated sound effects. Everything is
// deterministic: noise comes from a fixed-seed generator of our own, not from
// the standard library's distributions, whose output differs between
// implementations.
namespace Synth {

constexpr int SampleRate = 22050;
constexpr float Pi = 3.14159265358979f;

using Signal = std::vector<float>;

inline Signal Silence(float seconds)
{
    return Signal(static_cast<std::size_t>(seconds * SampleRate), 0.0f);
}

inline float Time(std::size_t i)
{
    return static_cast<float>(i) / SampleRate;
}

// White noise in -1..1.
class Noise {
public:
    explicit Noise(std::uint32_t seed) : m_State(seed * 2654435761u + 1u) {}
    float Next()
    {
        m_State = m_State * 1664525u + 1013904223u;
        return static_cast<float>(m_State >> 8) / 8388608.0f - 1.0f;
    }
    // 0..1
    float Uniform() { return 0.5f * (Next() + 1.0f); }

private:
    std::uint32_t m_State;
};

// Oscillator with a running phase, so its frequency may glide.
class Oscillator {
public:
    float Sine(float frequency) { return std::sin(2.0f * Pi * Advance(frequency)); }
    // A sawtooth with its top harmonics rounded off, less harsh than a plain one.
    float SoftSaw(float frequency)
    {
        const float phase = 2.0f * Pi * Advance(frequency);
        return (std::sin(phase) + std::sin(2 * phase) / 2 + std::sin(3 * phase) / 3 + std::sin(4 * phase) / 4) *
               0.55f;
    }

private:
    float Advance(float frequency)
    {
        const float phase = m_Phase;
        m_Phase += frequency / SampleRate;
        m_Phase -= std::floor(m_Phase);
        return phase;
    }
    float m_Phase = 0.0f;
};

// One-pole low-pass; cutoff in hertz may change per sample.
class LowPass {
public:
    float Process(float in, float cutoff)
    {
        const float a = 1.0f - std::exp(-2.0f * Pi * cutoff / SampleRate);
        m_Value += a * (in - m_Value);
        return m_Value;
    }

private:
    float m_Value = 0.0f;
};

// State-variable filter, band-pass output; q about 0.5 (wide) to 10 (ringing).
class BandPass {
public:
    float Process(float in, float centre, float q)
    {
        const float f = 2.0f * std::sin(Pi * std::min(centre, SampleRate / 6.0f) / SampleRate);
        const float low = m_Low + f * m_Band;
        const float high = in - low - m_Band / q;
        m_Band += f * high;
        m_Low = low;
        return m_Band;
    }

private:
    float m_Low = 0.0f;
    float m_Band = 0.0f;
};

// Linear attack, then exponential decay with the given time constant.
inline float Envelope(float t, float attack, float decay)
{
    if (t < attack)
        return t / attack;
    return std::exp(-(t - attack) / decay);
}

// Short fades at both ends so the sound never starts or stops with a click.
inline void FadeEnds(Signal& signal, float seconds = 0.005f)
{
    const std::size_t n = std::min(signal.size() / 2, static_cast<std::size_t>(seconds * SampleRate));
    for (std::size_t i = 0; i < n; ++i) {
        const float gain = static_cast<float>(i) / n;
        signal[i] *= gain;
        signal[signal.size() - 1 - i] *= gain;
    }
}

// For looped sounds: the last stretch is blended into the start and cut off,
// so the end runs seamlessly into the beginning.
inline void MakeLoop(Signal& signal, float crossfadeSeconds)
{
    const std::size_t n = std::min(signal.size() / 2, static_cast<std::size_t>(crossfadeSeconds * SampleRate));
    const std::size_t keep = signal.size() - n;
    for (std::size_t i = 0; i < n; ++i) {
        const float w = static_cast<float>(i) / n;
        signal[i] = signal[i] * w + signal[keep + i] * (1.0f - w);
    }
    signal.resize(keep);
}

// Takes out the slow drift that low-passed noise leaves (a 20 Hz high-pass).
inline void RemoveDrift(Signal& signal)
{
    const float r = std::exp(-2.0f * Pi * 20.0f / SampleRate);
    float previousIn = 0.0f, previousOut = 0.0f;
    for (float& s : signal) {
        const float out = s - previousIn + r * previousOut;
        previousIn = s;
        previousOut = out;
        s = out;
    }
}

// Scales to the given peak.
inline void Normalize(Signal& signal, float peak)
{
    float loudest = 0.0f;
    for (float s : signal)
        loudest = std::max(loudest, std::fabs(s));
    if (loudest > 0.0f) {
        for (float& s : signal)
            s *= peak / loudest;
    }
}

} // namespace Synth

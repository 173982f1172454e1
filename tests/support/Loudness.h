#pragma once

namespace TestSupport {

// The sample rate the tests open the sound engine's loopback device with.
constexpr int LoopbackSampleRate = 22050;

// Root-mean-square level of each output channel over a stretch of the mix.
struct Levels {
    float Left = 0.0f;
    float Right = 0.0f;
    float Loudest() const { return Left > Right ? Left : Right; }
    bool Heard() const { return Loudest() > 1e-3f; }
};

// Mixes the next stretch on the sound engine's loopback device (opened at
// sampleRate) and measures it.
Levels MixLevels(float seconds, int sampleRate = LoopbackSampleRate);

} // namespace TestSupport

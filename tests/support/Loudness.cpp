/*
 * Renders interleaved stereo samples from the sound engine into a buffer and takes the root of the
 * mean square for each channel.
 */
#include "support/Loudness.h"

#include <cmath>
#include <cstddef>
#include <vector>

#include "Engine/audio/SoundEngine.h"

namespace TestSupport {

Levels MixLevels(float seconds, int sampleRate)
{
    const int frames = static_cast<int>(std::lround(seconds * sampleRate));
    if (frames <= 0)
        return {};
    // Two floats per frame, left then right: 0.5 s at 22050 Hz gives 11025 frames and 22050
    // floats.
    std::vector<float> mix(static_cast<std::size_t>(frames) * 2);
    Engine::SoundEngine::RenderLoopback(mix.data(), frames);
    double left = 0.0, right = 0.0;
    for (int i = 0; i < frames; ++i) {
        left += double(mix[2 * i]) * mix[2 * i];
        right += double(mix[2 * i + 1]) * mix[2 * i + 1];
    }
    return {static_cast<float>(std::sqrt(left / frames)), static_cast<float>(std::sqrt(right / frames))};
}

} // namespace TestSupport

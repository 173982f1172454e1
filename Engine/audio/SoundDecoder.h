#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Engine::Audio {

// A whole sound file decoded to 16-bit interleaved samples.
struct DecodedSound {
    std::vector<std::int16_t> Samples;
    int Channels = 0;
    int SampleRate = 0;
};

// Decodes WAV, OGG, FLAC, MP3 and the other formats libsndfile reads. Files
// with more channels than maxChannels are mixed down to mono. On failure the
// result is empty and error says why.
std::optional<DecodedSound> DecodeSoundFile(const std::string& path, int maxChannels, std::string& error);

} // namespace Engine::Audio

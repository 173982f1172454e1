// The sound decoder (libsndfile underneath) on arbitrary bytes: a sound is
// either refused with a reason or given as whole frames of no more channels
// than asked for, at a positive sample rate. No sound device is needed.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "Engine/audio/SoundDecoder.h"
#include "FuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Fuzz::SilenceLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The sound device asks for two channels at most, or one when it cannot
    // place stereo sounds; more are mixed to mono. The input's length picks.
    const int MaxChannels = size % 2 == 0 ? 2 : 1;
    std::string error;
    const auto sound = Engine::Audio::DecodeSoundFile(Fuzz::WriteInput(data, size), MaxChannels, error);
    if (!sound) {
        if (error.empty()) {
            std::fprintf(stderr, "a sound was refused without a reason\n");
            std::abort();
        }
        return 0;
    }
    const bool channelsFit = sound->Channels >= 1 && sound->Channels <= MaxChannels;
    if (!channelsFit || sound->SampleRate < 1 || sound->Samples.empty() ||
        sound->Samples.size() % static_cast<std::size_t>(sound->Channels) != 0) {
        std::fprintf(stderr, "a sound of %zu samples, %d channels at %d Hz was accepted\n", sound->Samples.size(),
                     sound->Channels, sound->SampleRate);
        std::abort();
    }
    return 0;
}

#include "Engine/audio/SoundDecoder.h"

#include <memory>

#include <sndfile.h>

namespace Engine::Audio {

namespace {

// Ten minutes of 48 kHz stereo: a header that claims more is broken, or the
// file is music that should not be held decoded in memory.
constexpr std::size_t MaxSamples = std::size_t(48000) * 60 * 10 * 2;

struct FileCloser {
    void operator()(SNDFILE* file) const { sf_close(file); }
};

std::vector<std::int16_t> MixToMono(const std::vector<std::int16_t>& samples, int channels)
{
    std::vector<std::int16_t> mono(samples.size() / channels);
    for (std::size_t frame = 0; frame < mono.size(); ++frame) {
        int sum = 0;
        for (int c = 0; c < channels; ++c)
            sum += samples[frame * channels + c];
        mono[frame] = static_cast<std::int16_t>(sum / channels);
    }
    return mono;
}

} // namespace

std::optional<DecodedSound> DecodeSoundFile(const std::string& path, int maxChannels, std::string& error)
{
    SF_INFO info{};
    std::unique_ptr<SNDFILE, FileCloser> file(sf_open(path.c_str(), SFM_READ, &info));
    if (!file) {
        error = sf_strerror(nullptr);
        return std::nullopt;
    }
    if (info.channels < 1 || info.samplerate < 1) {
        error = "no channels or no sample rate";
        return std::nullopt;
    }

    // Read to the end rather than trust the frame count: compressed formats
    // may only estimate it.
    DecodedSound sound;
    sound.Channels = info.channels;
    sound.SampleRate = info.samplerate;
    std::vector<std::int16_t> chunk(std::size_t(4096) * info.channels);
    for (;;) {
        const sf_count_t frames = sf_readf_short(file.get(), chunk.data(), 4096);
        if (frames <= 0)
            break;
        sound.Samples.insert(sound.Samples.end(), chunk.begin(), chunk.begin() + frames * info.channels);
        if (sound.Samples.size() > MaxSamples) {
            error = "longer than ten minutes";
            return std::nullopt;
        }
    }
    if (sf_error(file.get()) != SF_ERR_NO_ERROR) {
        error = sf_strerror(file.get());
        return std::nullopt;
    }
    if (sound.Samples.empty()) {
        error = "no samples";
        return std::nullopt;
    }

    if (sound.Channels > maxChannels) {
        sound.Samples = MixToMono(sound.Samples, sound.Channels);
        sound.Channels = 1;
    }
    return sound;
}

} // namespace Engine::Audio

#include "Engine/audio/SoundDecoder.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

#include <sndfile.h>

#include "Engine/core/RegularFile.h"

namespace Engine::Audio {

namespace {

// Ten minutes of 48 kHz stereo: a header that claims more is broken, or the
// file is music that should not be held decoded in memory.
constexpr std::size_t MaxSamples = std::size_t(48000) * 60 * 10 * 2;

// Sound files are at most some tens of megabytes. Ten minutes fit within the
// limit even as 64-bit samples (57.6 million samples of 8 bytes: 460.8 million
// bytes, about 440 of the limit's 512 MB), so the limit never refuses a file
// that the ten minutes would take.
constexpr FileLimit SoundFiles{Megabytes(512), "a sound file"};

// libsndfile's text without its "Error : " and its full stop, to follow a
// reason of ours.
std::string DecoderText(std::string text)
{
    for (const char* prefix : {"Error : ", "Error: ", "Error "}) {
        if (text.rfind(prefix, 0) == 0) {
            text.erase(0, std::strlen(prefix));
            break;
        }
    }
    while (!text.empty() && (text.back() == '.' || text.back() == '\n'))
        text.pop_back();
    return text;
}

// libsndfile's own error numbers beyond the five it names (they have kept
// their places since 1.0). Its texts for them speak of pipes and of its inner
// structures, which says nothing to a player.
constexpr int DecoderCannotUseFile = 7;  // "File does not exist or is not a regular file (possibly a pipe?)."
constexpr int DecoderReadNothing = 8;    // "File exists but no data could be read."
constexpr int DecoderInfoIncomplete = 24; // "Internal error : SF_INFO struct incomplete."

// Why libsndfile would not open a file, in words. The file is known to be a
// regular file by then, so "not a regular file" means that the decoder could
// make nothing of what it holds (an MPEG decoder that finds a frame header
// and no frame, say).
std::string OpenFailure(int code)
{
    switch (code) {
    case SF_ERR_UNRECOGNISED_FORMAT:
        return "it is not a sound file of a kind that can be read (WAV, OGG, FLAC, MP3, AIFF and the like), "
               "whatever its name says";
    case SF_ERR_SYSTEM:
        return "the system failed to read it";
    case SF_ERR_MALFORMED_FILE:
        return "it is a sound file of a known kind, but its header is damaged";
    case SF_ERR_UNSUPPORTED_ENCODING:
        return "its samples are stored in an encoding that cannot be decoded";
    case DecoderCannotUseFile:
        return "its data cannot be decoded (a compressed file, such as an MP3, whose frames are damaged or cut "
               "off)";
    case DecoderReadNothing:
        return "it holds no data";
    case DecoderInfoIncomplete:
        return "its header gives a sample rate or a number of channels of 0";
    default:
        return "it cannot be decoded: " + DecoderText(sf_error_number(code));
    }
}

bool HoldsPlainSamples(const SF_INFO& info)
{
    switch (info.format & SF_FORMAT_SUBMASK) {
    case SF_FORMAT_PCM_S8:
    case SF_FORMAT_PCM_U8:
    case SF_FORMAT_PCM_16:
    case SF_FORMAT_PCM_24:
    case SF_FORMAT_PCM_32:
    case SF_FORMAT_FLOAT:
    case SF_FORMAT_DOUBLE:
        return true;
    default:
        return false;
    }
}

std::string TooLong()
{
    return "it is too long: more than " + std::to_string(MaxSamples) +
           " samples (ten minutes of 48 kHz stereo), the most a sound is held decoded";
}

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

// Reads every format as float and converts here: libsndfile hands the samples
// of float and double files to a 16-bit read unscaled, so -1..1 would become
// silence.
std::int16_t ToPcm16(float sample)
{
    if (std::isnan(sample)) // a broken float file
        return 0;
    return static_cast<std::int16_t>(std::lrint(std::clamp(sample, -1.0f, 1.0f) * 32767.0f));
}

} // namespace

std::optional<DecodedSound> DecodeSoundFile(const std::string& path, int maxChannels, std::string& error)
{
    // libsndfile's own open waits for ever on a named pipe: it is handed a
    // descriptor of a regular file instead, which it closes itself.
    RegularFile regular(path, SoundFiles);
    if (!regular.IsOpen()) {
        error = regular.Reason();
        return std::nullopt;
    }
    SF_INFO info{};
    std::unique_ptr<SNDFILE, FileCloser> file(sf_open_fd(regular.ReleaseDescriptor(), SFM_READ, &info, SF_TRUE));
    if (!file) {
        error = OpenFailure(sf_error(nullptr));
        return std::nullopt;
    }
    if (info.channels < 1 || info.samplerate < 1) {
        error = "its header gives no channels or a sample rate of 0";
        return std::nullopt;
    }
    // The length of plain samples is known from the header, and one that is
    // too long is refused before anything is decoded; a compressed file only
    // estimates it and is held to the limit while it is decoded below.
    if (HoldsPlainSamples(info) && info.frames > 0 &&
        static_cast<std::uint64_t>(info.frames) * static_cast<std::uint64_t>(info.channels) > MaxSamples) {
        error = TooLong();
        return std::nullopt;
    }

    // Read to the end rather than trust the frame count: compressed formats
    // may only estimate it.
    DecodedSound sound;
    sound.Channels = info.channels;
    sound.SampleRate = info.samplerate;
    std::vector<float> chunk(std::size_t(4096) * info.channels);
    for (;;) {
        const sf_count_t frames = sf_readf_float(file.get(), chunk.data(), 4096);
        if (frames <= 0)
            break;
        const auto end = chunk.begin() + frames * info.channels;
        for (auto sample = chunk.begin(); sample != end; ++sample)
            sound.Samples.push_back(ToPcm16(*sample));
        if (sound.Samples.size() > MaxSamples) {
            error = TooLong();
            return std::nullopt;
        }
    }
    if (sf_error(file.get()) != SF_ERR_NO_ERROR) {
        error = "its samples cannot be decoded: " + DecoderText(sf_strerror(file.get()));
        return std::nullopt;
    }
    if (sound.Samples.empty()) {
        error = "it holds no samples";
        return std::nullopt;
    }

    if (sound.Channels > maxChannels) {
        sound.Samples = MixToMono(sound.Samples, sound.Channels);
        sound.Channels = 1;
    }
    return sound;
}

} // namespace Engine::Audio

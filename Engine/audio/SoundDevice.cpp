/*
 * Plays decoded sound files through a pool of voices, each owning one OpenAL source. AcquireSource
 * decodes a path into a shared buffer with a user count; Play takes that buffer, gets a voice from
 * FreeVoice, sets it up and may return its slot and generation as a Sound. Later calls with that
 * Sound go through Find, which compares generations. A voice returns to the pool when its sound is
 * found ended, when it is cut short for a newer one, or when its file loses its last user.
 */
#include "Engine/audio/SoundDevice.h"

#include <algorithm>
#include <cmath>

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <glm/geometric.hpp>

#include "Engine/audio/SoundDecoder.h"
#include "Engine/core/FiniteValues.h"
#include "Engine/core/Log.h"
#include "Engine/core/StartupReport.h"

namespace Engine::Audio {

namespace {

// Never reset, so a handle or id from an earlier device never matches a new one.
std::uint32_t s_LastGeneration = 0;
std::uint32_t s_LastFileId = 0;

// Steps over 0, which marks a free voice or a null handle: after 4294967295 the first increment
// wraps to 0 and the second gives 1.
std::uint32_t NextGeneration()
{
    if (++s_LastGeneration == 0)
        ++s_LastGeneration;
    return s_LastGeneration;
}

using Engine::Math::IsFinite;

ALint SourceState(ALuint source)
{
    ALint state = AL_STOPPED;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    return state;
}

} // namespace

struct SoundDevice::Handles {
    ALCdevice* Device = nullptr;
    ALCcontext* Context = nullptr;
    LPALCRENDERSAMPLESSOFT RenderSamples = nullptr; // loopback only

    ~Handles()
    {
        // Order matters: the context is made non-current before it is destroyed, and a device can
        // only be closed once its contexts are gone.
        if (Context) {
            alcMakeContextCurrent(nullptr);
            alcDestroyContext(Context);
        }
        if (Device)
            alcCloseDevice(Device);
    }
};

std::unique_ptr<SoundDevice> SoundDevice::OpenDefault()
{
    auto handles = std::make_unique<Handles>();
    handles->Device = alcOpenDevice(nullptr);
    if (!handles->Device) {
        ENGINE_WARN("SoundEngine: no audio device could be opened; the game runs without sound");
        return nullptr;
    }
    handles->Context = alcCreateContext(handles->Device, nullptr);
    if (!handles->Context || !alcMakeContextCurrent(handles->Context)) {
        ENGINE_WARN("SoundEngine: the audio device refused a context; the game runs without sound");
        return nullptr;
    }
    const ALCchar* name = alcGetString(handles->Device, ALC_DEVICE_SPECIFIER);
    ENGINE_TRACE("SoundEngine: playing on \"{}\"", name ? name : "");
    return std::unique_ptr<SoundDevice>(new SoundDevice(std::move(handles)));
}

std::unique_ptr<SoundDevice> SoundDevice::OpenLoopback(int sampleRate)
{
    if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) {
        ENGINE_WARN("SoundEngine: OpenAL has no loopback device");
        return nullptr;
    }
    // The loopback functions belong to an extension, so they are looked up by name, with a null
    // device because none is open yet.
    auto openLoopback = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
        alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    auto handles = std::make_unique<Handles>();
    handles->RenderSamples =
        reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
    if (!openLoopback || !handles->RenderSamples || sampleRate <= 0)
        return nullptr;
    handles->Device = openLoopback(nullptr);
    if (!handles->Device)
        return nullptr;

    // Plain stereo panning without HRTF, so that what a test measures is the
    // mix and not a head model.
    const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT,
                                 ALC_FORMAT_TYPE_SOFT, ALC_FLOAT_SOFT,
                                 ALC_FREQUENCY, sampleRate,
                                 ALC_HRTF_SOFT, ALC_FALSE,
                                 0};
    handles->Context = alcCreateContext(handles->Device, attributes);
    if (!handles->Context || !alcMakeContextCurrent(handles->Context)) {
        ENGINE_WARN("SoundEngine: the loopback device refused a float stereo context at {} Hz", sampleRate);
        return nullptr;
    }
    return std::unique_ptr<SoundDevice>(new SoundDevice(std::move(handles)));
}

// Runs with the new context already current, as both Open functions make it so first; the
// extension query and the listener calls depend on that.
SoundDevice::SoundDevice(std::unique_ptr<Handles> handles) : m_Handles(std::move(handles))
{
    m_CanSpatializeStereo = alIsExtensionPresent("AL_SOFT_source_spatialize");
    alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
    SetListener(glm::vec3(0.0f), glm::vec3(0.0f, 0.0f, 1.0f));
}

// Sources go before buffers, because a buffer in use cannot be deleted. m_Handles is destroyed
// after this body, so the context still exists for these calls.
SoundDevice::~SoundDevice()
{
    for (Voice& voice : m_Voices) {
        alSourceStop(voice.Source);
        alSourcei(voice.Source, AL_BUFFER, 0);
        alDeleteSources(1, &voice.Source);
    }
    for (auto& [id, file] : m_Files) {
        if (file.Buffer)
            alDeleteBuffers(1, &file.Buffer);
    }
}

void SoundDevice::Render(float* interleavedStereo, int frameCount)
{
    if (frameCount <= 0)
        return;
    if (!m_Handles->RenderSamples) {
        std::fill(interleavedStereo, interleavedStereo + 2 * frameCount, 0.0f);
        return;
    }
    m_Handles->RenderSamples(m_Handles->Device, interleavedStereo, frameCount);
}

SoundSourceId SoundDevice::AcquireSource(const std::string& path)
{
    if (auto known = m_FileByPath.find(path); known != m_FileByPath.end()) {
        ++m_Files[known->second].Users;
        return SoundSourceId{known->second};
    }

    SourceFile file;
    file.Path = path;
    file.Users = 1;
    std::string error;
    // OpenAL positions only mono buffers unless it can spatialise the others.
    const int maxChannels = m_CanSpatializeStereo ? 2 : 1;
    if (auto sound = DecodeSoundFile(path, maxChannels, error)) {
        alGetError();
        alGenBuffers(1, &file.Buffer);
        alBufferData(file.Buffer, sound->Channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16,
                     sound->Samples.data(), static_cast<ALsizei>(sound->Samples.size() * sizeof(std::int16_t)),
                     sound->SampleRate);
        if (alGetError() != AL_NO_ERROR) {
            ENGINE_WARN("SoundEngine: OpenAL refused the samples of \"{}\"", path);
            StartupReport::NotRead(path);
            alDeleteBuffers(1, &file.Buffer);
            file.Buffer = 0;
        } else {
            ENGINE_TRACE("SoundEngine: loaded \"{}\" ({} channels, {} Hz)", path, sound->Channels,
                         sound->SampleRate);
        }
    } else {
        ENGINE_WARN("SoundEngine: cannot read sound file \"{}\": {}", path, error);
        StartupReport::NotRead(path);
    }

    // A file that failed is recorded too, with Buffer 0: later calls for the path find it and
    // neither decode nor warn again, and Play refuses it.
    const std::uint32_t id = ++s_LastFileId;
    m_Files.emplace(id, std::move(file));
    m_FileByPath.emplace(path, id);
    return SoundSourceId{id};
}

void SoundDevice::SetDefaultVolume(SoundSourceId id, float volume)
{
    auto file = m_Files.find(static_cast<std::uint32_t>(id));
    // The finite check is needed because clamp would let NaN through.
    if (file == m_Files.end() || !std::isfinite(volume))
        return;
    file->second.DefaultVolume = std::clamp(volume, 0.0f, 1.0f);
}

void SoundDevice::ReleaseSource(SoundSourceId id)
{
    auto found = m_Files.find(static_cast<std::uint32_t>(id));
    if (found == m_Files.end())
        return;
    SourceFile& file = found->second;
    if (--file.Users > 0)
        return;

    // OpenAL refuses to delete a buffer that a source still holds.
    for (Voice& voice : m_Voices) {
        if (voice.Generation != 0 && voice.File == id)
            FreeVoiceOf(voice);
    }
    if (file.Buffer)
        alDeleteBuffers(1, &file.Buffer);
    // The path is read through a reference into the entry that found points to, so it must be used
    // before that entry is erased.
    m_FileByPath.erase(file.Path);
    m_Files.erase(found);
}

// Empties a voice but keeps its OpenAL source for the next play. The source has to leave the
// playing or paused state before its buffer can be detached, and generation 0 makes Find reject
// handles that still name the slot.
void SoundDevice::FreeVoiceOf(Voice& voice)
{
    // Rewind, not stop: the next play may start paused, waiting in the
    // initial state.
    alSourceRewind(voice.Source);
    alSourcei(voice.Source, AL_BUFFER, 0);
    voice.Generation = 0;
    voice.File = SoundSourceId::None;
    voice.Tracked = false;
}

// A tracked voice is skipped even after its sound has ended, because its holder may still use the
// handle; it stays taken until Release clears Tracked.
void SoundDevice::ReclaimFinishedVoices()
{
    for (Voice& voice : m_Voices) {
        if (voice.Generation == 0 || voice.Tracked)
            continue;
        const ALint state = SourceState(voice.Source);
        // An untracked voice in the initial state is a start-paused sound that was released before
        // it started.
        if (state == AL_STOPPED || state == AL_INITIAL)
            FreeVoiceOf(voice);
    }
}

// Tries a free voice, then a new OpenAL source, then the oldest untracked sound, and returns null
// when all are tracked. Growing m_Voices can move its elements, so the pointer is good only until
// the next call.
SoundDevice::Voice* SoundDevice::FreeVoice()
{
    ReclaimFinishedVoices();
    for (Voice& voice : m_Voices) {
        if (voice.Generation == 0)
            return &voice;
    }

    alGetError();
    ALuint source = 0;
    alGenSources(1, &source);
    if (alGetError() == AL_NO_ERROR) {
        m_Voices.push_back(Voice{source});
        return &m_Voices.back();
    }

    // Every voice OpenAL has is busy: a new one-shot matters more than the
    // oldest untracked one, which is cut short. Tracked sounds are never taken.
    Voice* oldest = nullptr;
    // StartOrder grows with each play, so the smallest is the oldest: of a tracked 3 and untracked
    // 5 and 8, the voice with 5 is taken.
    for (Voice& voice : m_Voices) {
        if (!voice.Tracked && (!oldest || voice.StartOrder < oldest->StartOrder))
            oldest = &voice;
    }
    if (oldest) {
        FreeVoiceOf(*oldest);
        return oldest;
    }
    if (!m_WarnedOutOfVoices) {
        ENGINE_WARN("SoundEngine: all {} voices hold tracked sounds; further sounds are not played",
                    m_Voices.size());
        m_WarnedOutOfVoices = true;
    }
    return nullptr;
}

Sound SoundDevice::Play(SoundSourceId id, const glm::vec3* position, bool looped, bool startPaused, bool track)
{
    auto found = m_Files.find(static_cast<std::uint32_t>(id));
    if (found == m_Files.end() || found->second.Buffer == 0)
        return {};
    // Checked before FreeVoice, which may cut another sound short to make room.
    if (position && !IsFinite(*position))
        return {};
    Voice* voice = FreeVoice();
    if (!voice)
        return {};

    const ALuint source = voice->Source;
    // A reused source keeps the settings of its last sound, so looping, gain, pitch and placement
    // are all set anew.
    alSourcei(source, AL_BUFFER, static_cast<ALint>(found->second.Buffer));
    alSourcei(source, AL_LOOPING, looped ? AL_TRUE : AL_FALSE);
    alSourcef(source, AL_GAIN, found->second.DefaultVolume);
    alSourcef(source, AL_PITCH, 1.0f);
    if (position) {
        alSourcei(source, AL_SOURCE_RELATIVE, AL_FALSE);
        alSource3f(source, AL_POSITION, position->x, position->y, position->z);
        // With the clamped inverse model, these two values give a gain factor of 1 / distance
        // beyond one unit: 4 units away is a quarter, and anything nearer than 1 stays at full.
        alSourcef(source, AL_REFERENCE_DISTANCE, 1.0f);
        alSourcef(source, AL_ROLLOFF_FACTOR, 1.0f);
    } else {
        // Placed on the listener itself and with no rolloff, a 2-D sound keeps its gain wherever
        // the listener goes.
        alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
        alSource3f(source, AL_POSITION, 0.0f, 0.0f, 0.0f);
        alSourcef(source, AL_ROLLOFF_FACTOR, 0.0f);
    }
    // Auto leaves stereo buffers unpositioned, which a 2-D sound needs if the voice last played a
    // 3-D one; true makes a stereo file follow its position.
    if (m_CanSpatializeStereo)
        alSourcei(source, AL_SOURCE_SPATIALIZE_SOFT, position ? AL_TRUE : AL_AUTO_SOFT);
    if (!startPaused)
        alSourcePlay(source);

    voice->Generation = NextGeneration();
    voice->File = id;
    voice->Positional = position != nullptr;
    // Nobody could ever start an untracked paused sound, so it is tracked.
    voice->Tracked = track || startPaused;
    voice->StartOrder = ++m_PlayCount;
    if (!voice->Tracked)
        return {};
    // The slot is an index because growth of m_Voices would break a pointer; voices are not erased
    // while the device lives, so the index stays good.
    return Sound(static_cast<std::uint32_t>(voice - m_Voices.data()), voice->Generation);
}

void SoundDevice::SetListener(const glm::vec3& position, const glm::vec3& lookDirection)
{
    if (IsFinite(position))
        alListener3f(AL_POSITION, position.x, position.y, position.z);
    alListener3f(AL_VELOCITY, 0.0f, 0.0f, 0.0f);

    if (!IsFinite(lookDirection) || glm::length(lookDirection) < 1e-6f)
        return;
    // The scene hands over its listener entity's +Z. Entities face -Z (cameras
    // look down -Z, forward movement goes to -Z), so the listener faces the
    // other way; then a sound on the entity's +X is on the player's right.
    const glm::vec3 forward = -glm::normalize(lookDirection);
    const glm::vec3 worldUp(0.0f, 1.0f, 0.0f);
    glm::vec3 up = worldUp;
    if (glm::length(glm::cross(forward, worldUp)) < 1e-4f) {
        // Looking straight down (or up) leaves left and right undefined with
        // a world up; the top of the head then points along the last
        // horizontal heading (or away from it).
        up = forward.y < 0.0f ? m_ListenerForward : -m_ListenerForward;
    } else {
        // Remembers the heading for a later look straight up or down. Direction (0, 0, 1) gives
        // forward (0, 0, -1), which is stored; (0, 1, 0) then gives forward (0, -1, 0) with up (0,
        // 0, -1).
        const glm::vec3 horizontal(forward.x, 0.0f, forward.z);
        if (glm::length(horizontal) > 1e-4f)
            m_ListenerForward = glm::normalize(horizontal);
    }
    const ALfloat orientation[] = {forward.x, forward.y, forward.z, up.x, up.y, up.z};
    alListenerfv(AL_ORIENTATION, orientation);
}

// Matches a handle to its voice, or gives null. A handle with slot 2 and generation 17 stops
// matching once voice 2 is freed or plays again with, say, generation 23. The range check covers
// handles from an earlier device that had more voices.
SoundDevice::Voice* SoundDevice::Find(const Sound& sound)
{
    if (sound.m_Generation == 0 || sound.m_Slot >= m_Voices.size())
        return nullptr;
    Voice& voice = m_Voices[sound.m_Slot];
    return voice.Generation == sound.m_Generation ? &voice : nullptr;
}

void SoundDevice::SetVolume(const Sound& sound, float volume)
{
    if (Voice* voice = Find(sound); voice && std::isfinite(volume))
        alSourcef(voice->Source, AL_GAIN, std::clamp(volume, 0.0f, 1.0f));
}

void SoundDevice::SetPlaybackSpeed(const Sound& sound, float speed)
{
    // OpenAL takes no pitch of zero or below; far above 10 is noise.
    if (Voice* voice = Find(sound); voice && std::isfinite(speed) && speed > 0.0f)
        alSourcef(voice->Source, AL_PITCH, std::clamp(speed, 0.01f, 10.0f));
}

void SoundDevice::SetPaused(const Sound& sound, bool paused)
{
    Voice* voice = Find(sound);
    if (!voice)
        return;
    // The state decides, because alSourcePlay would restart a playing source from its beginning
    // and start a stopped one again.
    const ALint state = SourceState(voice->Source);
    if (paused && state == AL_PLAYING)
        alSourcePause(voice->Source);
    else if (!paused && (state == AL_PAUSED || state == AL_INITIAL))
        alSourcePlay(voice->Source);
}

void SoundDevice::SetPosition(const Sound& sound, const glm::vec3& position)
{
    if (Voice* voice = Find(sound); voice && voice->Positional && IsFinite(position))
        alSource3f(voice->Source, AL_POSITION, position.x, position.y, position.z);
}

void SoundDevice::Stop(const Sound& sound)
{
    if (Voice* voice = Find(sound))
        alSourceStop(voice->Source);
}

bool SoundDevice::IsPlaying(const Sound& sound)
{
    Voice* voice = Find(sound);
    if (!voice)
        return false;
    const ALint state = SourceState(voice->Source);
    return state == AL_PLAYING || state == AL_PAUSED || state == AL_INITIAL;
}

// Gives up the handle without freeing the voice, so a playing sound goes on until
// ReclaimFinishedVoices finds it ended or FreeVoice cuts it short.
void SoundDevice::Release(const Sound& sound)
{
    Voice* voice = Find(sound);
    if (!voice)
        return;
    // Nobody can reach a released sound again: one waiting paused could never
    // start, and a loop could never end, so a loop finishes its current pass.
    const ALint state = SourceState(voice->Source);
    if (state == AL_PAUSED || state == AL_INITIAL)
        alSourceStop(voice->Source);
    alSourcei(voice->Source, AL_LOOPING, AL_FALSE);
    voice->Tracked = false;
    // A fresh number outdates every copy of the handle, and being nonzero it keeps the voice from
    // counting as free.
    voice->Generation = NextGeneration();
}

} // namespace Engine::Audio

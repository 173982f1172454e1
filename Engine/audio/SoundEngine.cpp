/*
 * Holds the program's one sound device and passes the static calls on to it. Init or InitLoopback
 * creates the device and Shutdown destroys it; in between, callers get a source id, play it and
 * steer the returned handle, which reaches the same device through CurrentSoundDevice. File ids
 * and generations are not reset with the device, so those from before a Shutdown are not taken for
 * new ones.
 */
#include "Engine/audio/SoundEngine.h"

#include <algorithm>
#include <memory>

#include "Engine/audio/SoundDevice.h"
#include "Engine/core/Log.h"

namespace Engine {

namespace {
std::unique_ptr<Audio::SoundDevice> s_Device;
} // namespace

Audio::SoundDevice* Audio::CurrentSoundDevice()
{
    return s_Device.get();
}

void SoundEngine::Init()
{
    ENGINE_INFO("SoundEngine::Init...");
    if (s_Device) {
        ENGINE_WARN("SoundEngine: already initialised");
        return;
    }
    // This leaves s_Device null when nothing opens, and Init can then be called again.
    s_Device = Audio::SoundDevice::OpenDefault();
}

bool SoundEngine::InitLoopback(int sampleRate)
{
    ENGINE_INFO("SoundEngine::Init...");
    if (s_Device) {
        ENGINE_WARN("SoundEngine: already initialised");
        return false;
    }
    s_Device = Audio::SoundDevice::OpenLoopback(sampleRate);
    return s_Device != nullptr;
}

void SoundEngine::Shutdown()
{
    ENGINE_INFO("SoundEngine::Shutdown...");
    s_Device.reset();
}

bool SoundEngine::HasDevice()
{
    return s_Device != nullptr;
}

void SoundEngine::RenderLoopback(float* interleavedStereo, int frameCount)
{
    if (s_Device)
        s_Device->Render(interleavedStereo, frameCount);
    else if (frameCount > 0)
        std::fill(interleavedStereo, interleavedStereo + 2 * frameCount, 0.0f);
}

Audio::SoundSourceId SoundEngine::GetSoundSource(const std::string& path)
{
    // Without a device the path is not recorded, so a source asked for before Init stays None and
    // has to be asked for again.
    return s_Device ? s_Device->AcquireSource(path) : Audio::SoundSourceId::None;
}

void SoundEngine::SetDefaultVolume(Audio::SoundSourceId source, float volume)
{
    if (s_Device)
        s_Device->SetDefaultVolume(source, volume);
}

void SoundEngine::RemoveSoundSource(Audio::SoundSourceId source)
{
    // The library's sources are static objects that outlive the device.
    if (s_Device)
        s_Device->ReleaseSource(source);
}

Audio::Sound SoundEngine::Play2D(Audio::SoundSourceId source, bool looped, bool startPaused, bool track)
{
    // The null position is what makes Play set the sound up as 2-D.
    return s_Device ? s_Device->Play(source, nullptr, looped, startPaused, track) : Audio::Sound{};
}

Audio::Sound SoundEngine::Play3D(Audio::SoundSourceId source, const glm::vec3& position, bool looped,
                                 bool startPaused, bool track)
{
    return s_Device ? s_Device->Play(source, &position, looped, startPaused, track) : Audio::Sound{};
}

void SoundEngine::SetListenerPosition(const glm::vec3& position, const glm::vec3& lookDirection)
{
    if (s_Device)
        s_Device->SetListener(position, lookDirection);
}

} // namespace Engine

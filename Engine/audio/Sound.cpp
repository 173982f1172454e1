/*
 * Passes each operation on a handle to the device that is current at the time of the call, which
 * finds the voice by the handle's slot and generation. Without a device nothing happens.
 */
#include "Engine/audio/Sound.h"

#include "Engine/audio/SoundDevice.h"

namespace Engine::Audio {

void Sound::SetVolume(float volume) const
{
    if (SoundDevice* device = CurrentSoundDevice())
        device->SetVolume(*this, volume);
}

void Sound::SetPlaybackSpeed(float speed) const
{
    if (SoundDevice* device = CurrentSoundDevice())
        device->SetPlaybackSpeed(*this, speed);
}

void Sound::SetPaused(bool paused) const
{
    if (SoundDevice* device = CurrentSoundDevice())
        device->SetPaused(*this, paused);
}

void Sound::SetPosition(const glm::vec3& position) const
{
    if (SoundDevice* device = CurrentSoundDevice())
        device->SetPosition(*this, position);
}

void Sound::Stop() const
{
    if (SoundDevice* device = CurrentSoundDevice())
        device->Stop(*this);
}

bool Sound::IsPlaying() const
{
    SoundDevice* device = CurrentSoundDevice();
    return device && device->IsPlaying(*this);
}

// The device must see the handle before it is cleared, since Release finds the voice by its
// generation.
void Sound::Drop()
{
    if (SoundDevice* device = CurrentSoundDevice())
        device->Release(*this);
    *this = Sound{};
}

} // namespace Engine::Audio

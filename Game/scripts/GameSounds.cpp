/*
 * Plays one-shot sounds by looking the name up in the sound library on each call; when the lookup
 * gives no source, the volume falls back to 1 and playing does nothing.
 */
#include "scripts/GameSounds.h"

#include "Engine/audio/SoundSource.h"
#include "Engine/library/SoundLibrary.h"

float DefaultVolumeOf(const std::string& name)
{
    const auto source = SoundLibrary::PlayableSource(name);
    return source ? source->GetDefaultVolume() : 1.0f;
}

void PlaySoundOnce(const std::string& name)
{
    if (const auto source = SoundLibrary::PlayableSource(name))
        source->Play2D(false, false, false);
}

void PlaySoundOnceAt(const std::string& name, const glm::vec3& position)
{
    if (const auto source = SoundLibrary::PlayableSource(name))
        source->Play3D(position, false, false, false);
}
